/*
 * Remembers how a node's material was classified, so that a signature met again, or its colour
 * mirror, need not be classified anew. Once attach_material_hash has hooked it in, cache_probe
 * fills the current node's fields on a hit and cache_store saves a new classification. Both reach
 * the table through mhash_slot, whose mask and shift set_table derives from the table size.
 * MaterialHashsize must have allocated a table before anything can be found, and freeing the table
 * also turns mhash_on off.
 */
#include "material_hash.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "board/board.h"
#include "board/material.h"
#include "commands/engine_commands.h"
#include "input/line_input.h"
#include "search/hash_table.h"
#include "search/learn_file.h"

int mhash_on;
int mhashsize_idx = -1;
int mhash_preset = -1;
long mhash_tried, mhash_found, mhash_swapped;

namespace {

// Key of the otherwise empty entry 0. Being non-zero, it makes store_mhash treat slot 0 as taken,
// so a signature whose home is slot 0 goes to slot 1.
constexpr uint32_t ENTRY0_KEY = 0xffffffffu;
constexpr int ENTRY_BYTES = 16;
// Evaluators by their fixed code (index); code 0 is the empty entry.
constexpr int code_evaluator[MHASH_CODES] = {-1,         EV_EVALU8,  EV_EVAL0,   EV_EVAL_ZERO, EV_EVSIMPLE, EV_ELEFIN,
                                             EV_EVAKPKP, EV_ELEKPK,  EV_ELEKPKP, EV_EVALBP,    EV_EVALQP,   EV_ELENGTBSH};
const char* const write_error = "Error writing mat.hash dump";
const char* const read_error = "Error reading mat.hash dump";

MHASH_ENTRY* table;
uint32_t mask;
int shift = 1;

long entries_of(int index) { return 4096L << index; }

int bits_of(uint32_t v) {
  int n = 0;
  for (; v; v >>= 1) n++;
  return n;
}

// Swaps the men byte's White and Black nibbles.
int swap_nibbles(int men) { return ((men & 15) << 4) | ((men >> 4) & 15); }

void set_table(MHASH_ENTRY* t, int index) {
  table = t;
  mhashsize_idx = index;
  mask = uint32_t(entries_of(index) - 1);
  // With fewer than 16 mask bits, the shift brings the top bits of the 16-bit hash down into the
  // slot range: 4096 entries have a 12-bit mask and shift 4. From 65536 entries on, the result
  // would be 0 or less and is raised to 1.
  int s = 16 - bits_of(mask);
  shift = s < 1 ? 1 : s;
}

// The classification of the node came from a table row whose colour mirror is not its negation
// (the draw rows carry the draw value for both colours): the twin must classify for itself.
bool twin_differs(MATBALKEY key, int mbval, int evaluator) {
  // A row scoring 300 can serve its twin if the twin's row has -300 and the same evaluator. A draw
  // value of 5 in both rows cannot, as 5 is not -5. A twin without a row counts as different too.
  MATBALKEY twin = (key >> 16) | (key << 16);
  for (int i = 0; i < matbal_rows; i++)
    if (matbal_table[i].key == twin) return matbal_table[i].score != -mbval || matbal_table[i].evaluator != evaluator;
  return true;
}

// The cache in front of calc_matbal: nodes whose balance carries the bishop term are left out.
int cache_probe() {
  if (!mhash_on || promo_bishop_balance != 0) return 0;
  int packed;
  const MHASH_ENTRY* e = probe_mhash(&packed);
  if (!e) return 0;
  NODE_REC* n = node;
  n->piece_counts = uint8_t(packed & 0xff);
  // packed is MbVal * 256 plus the men byte. MbVal -3 with men 0x21 is -768 + 33 = -735; the low
  // byte gives back 33, and the right shift rounds down to -3.
  n->MbVal = packed >> 8;
  n->evaluator = uint8_t(code_evaluator[e->evaluator]);
  // The depth belongs to the node, not to the entry, so every hit has to cut it again.
  if (n->evaluator == EV_EVAL0 && n->depth > 0) n->depth = 0;
  return 1;
}

void cache_store(int from_table) {
  if (!mhash_on || promo_bishop_balance != 0) return;
  const NODE_REC* n = node;
  bool no_twin = from_table && twin_differs(n->matbal, n->MbVal, n->evaluator);
  store_mhash(n->MbVal * 256 + n->piece_counts, n->evaluator, no_twin ? MHASH_NO_TWIN : 0);
}

void cache_inputs_changed() {
  if (mhash_on) clear_mhash();
}

constexpr MATBAL_CACHE material_cache = {cache_probe, cache_store, cache_inputs_changed};

// What the transposition table and the pawn hash left of the budget.
void config_material_hash(int64_t kb) {
  log_printf("MHashConfig: kb_avail= %dKB\n", int(kb));
  if (kb > 0) {
    // Finds the largest size that fits. For 1000 KB that is index 3, 32768 entries or 512 KB,
    // which leaves 488 KB; below 64 KB no table is allocated.
    int i = -1;
    for (int k = 0; k <= MHASH_MAX_INDEX; k++)
      if (ENTRY_BYTES * entries_of(k) <= kb * 1024) i = k;
    if (i >= 0) {
      log_printf("    MHash: i= %d entrysize= %d B\n", i, ENTRY_BYTES);
      mhash_preset = i;
      mhash_on = MaterialHashsize();
      mhash_preset = -1;
      if (mhash_on) kb -= ENTRY_BYTES * mhash_entries() / 1024;
    }
  }
  log_printf("HashConfig: am Ende: kb_avail= %dKB\n", int(kb));
}

void put32(unsigned char* b, uint32_t v) {
  for (int i = 0; i < 4; i++) b[i] = uint8_t(v >> (8 * i));
}
uint32_t get32(const unsigned char* b) {
  return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

void fail(const char* error, const char* detail_format, long detail) {
  display_hooks.show_message(error);
  char line[96];
  std::snprintf(line, sizeof line, detail_format, error, detail);
  log_printf("%s", line);
}

// The fixed code of an evaluator.
uint32_t mhash_code(int evaluator) {
  // Starts at 1 because code 0 marks an empty entry. An evaluator that is not listed gives 0, so
  // probes skip its entry and the classification is in effect not cached.
  for (uint32_t c = 1; c < MHASH_CODES; c++)
    if (code_evaluator[c] == evaluator) return c;
  return 0;
}

}  // namespace

long mhash_entries() { return table && mhashsize_idx >= 0 ? entries_of(mhashsize_idx) : 0; }

uint32_t mhash_slot(uint32_t key) {
  uint32_t w = key & 0xffff, b = key >> 16;
  // Sum and absolute difference stay the same when the halves swap, which gives both colours one
  // slot. Halves 5 and 3 give 8 ^ 2 = 10 either way; with 4096 entries the slot is 10 ^ (10 >> 4)
  // = 10.
  uint32_t h = ((w + b) ^ (w > b ? w - b : b - w)) & 0xffff;
  return (h & mask) ^ (h >> shift);
}

MHASH_ENTRY* mhash_entry(long i) { return table && i >= 0 && i < mhash_entries() ? &table[i] : nullptr; }

const MHASH_ENTRY* probe_mhash(int* packed) {
  mhash_tried++;
  if (!table) return nullptr;
  uint32_t key = node->matbal;
  uint32_t w = key & 0xffff, b = key >> 16;
  uint32_t slot = mhash_slot(key);
  // An entry sits in its home slot or the next one, wrapping at the table's end. An empty home
  // slot does not end the search: entry 0 can be empty while its signature was stored in slot 1.
  for (int k = 0; k < 2; k++, slot = (slot + 1) & mask) {
    const MHASH_ENTRY* e = &table[slot];
    if (e->evaluator == 0 || e->evaluator >= MHASH_CODES) continue;
    if (e->key == key) {
      mhash_found++;
      *packed = e->packed;
      return e;
    }
    // The entry holds the other colour's view, so MbVal changes sign and the men nibbles swap: 300
    // with 0x21 comes back as -300 with 0x12.
    if ((e->key & 0xffff) == b && (e->key >> 16) == w && !(e->spare & MHASH_NO_TWIN)) {
      mhash_swapped++;
      *packed = -(e->packed >> 8) * 256 + swap_nibbles(e->packed & 0xff);
      return e;
    }
  }
  return nullptr;
}

void store_mhash(int packed, int evaluator, uint32_t spare) {
  if (!table) return;
  uint32_t slot = mhash_slot(node->matbal);
  // When the home slot is taken, the next slot is overwritten whatever it holds, so a newer
  // signature can push out an older one there.
  if (table[slot].key != 0) slot = (slot + 1) & mask;
  MHASH_ENTRY& e = table[slot];
  e.evaluator = mhash_code(evaluator);
  e.key = node->matbal;
  e.packed = packed;
  e.spare = spare;
}

int MaterialHashsize() {
  int index = mhash_preset;
  if (index < 0) {
    do ICS_input("MaterialHashsize (0: 4K, 1: 8K, 2: 16K, 3: 32K, 4: 64K, 5: 128K) : ", "%d", &index, sizeof index);
    while (index < 0 || index > MHASH_MAX_INDEX);
  }
  log_printf("Desired MHashSize : %d = %ld\n", index, entries_of(index));
  // Freed first, so that its memory is available to the new table. This also clears mhash_on,
  // which callers must set again from the return value.
  free_mhash();
  int got = index;
  MHASH_ENTRY* t = nullptr;
  // Each failed allocation is retried at half the size. The got-- also runs after the successful
  // one, and the got++ below undoes that: if 3 fails and 2 succeeds, the loop ends at 1 and got
  // becomes 2.
  for (; got >= 0 && !t; got--) t = static_cast<MHASH_ENTRY*>(std::calloc(size_t(entries_of(got)), sizeof(MHASH_ENTRY)));
  got++;
  if (!t || got != index) {
    char text[48];
    std::snprintf(text, sizeof text, "MHashsize reduced to %d\n", t ? got : -1);
    log_printf("%s", text);
    text[std::strcspn(text, "\n")] = 0;
    display_hooks.show_message(text);
    if (!t) return 0;
  }
  set_table(t, got);
  table[0].key = ENTRY0_KEY;
  log_printf("Material Hashsize := %ld\n", mhash_entries());
  mhash_tried = mhash_found = mhash_swapped = 0;
  return 1;
}

void free_mhash() {
  std::free(table);
  table = nullptr;
  mhashsize_idx = -1;
  mhash_on = 0;
}

void clear_mhash() {
  if (!table) return;
  std::memset(table, 0, size_t(mhash_entries()) * sizeof(MHASH_ENTRY));
  table[0].key = ENTRY0_KEY;
  log_printf("Initialized Material Hashsize : %ld\n", mhash_entries());
  mhash_tried = mhash_found = mhash_swapped = 0;
}

void mhash_stats() {
  long hits = mhash_found + mhash_swapped;
  // From 100 tries on, dividing first avoids the product hits * 100, which could overflow a 32-bit
  // long.
  unsigned long rate = mhash_tried >= 100 ? hits / (mhash_tried / 100) : mhash_tried > 0 ? hits * 100 / mhash_tried : 0;
  log_printf("MATHASH Hashsize %ld tried= %ld, found= %ld (%ld/%ld), %3lu%%\n", mhash_entries(), mhash_tried, hits,
             mhash_found, mhash_swapped, rate);
  log_printf("\n");
}

void dump_mhash(FILE* f) {
  log_printf("dump_mhash start\n");
  display_hooks.show_message("Mat.HashTabelle wird in Dump-Datei geschrieben");
  unsigned char word[4];
  put32(word, uint32_t(mhashsize_idx));
  if (std::fwrite(word, 4, 1, f) != 1) return fail(write_error, "%s 1\n", 0);
  long n = mhash_entries();
  put32(word, uint32_t(n));
  if (std::fwrite(word, 4, 1, f) != 1) return fail(write_error, "%s 2\n", 0);
  for (long i = 0; i < n; i++) {
    unsigned char rec[ENTRY_BYTES];
    put32(rec, table[i].evaluator);
    put32(rec + 4, table[i].key);
    put32(rec + 8, uint32_t(table[i].packed));
    put32(rec + 12, table[i].spare);
    if (std::fwrite(rec, sizeof rec, 1, f) != 1) return fail(write_error, "%s %ld\n", i);
  }
  // A buffered write may fail only when flushed, so success is not reported before this. The file
  // stays open for the caller.
  if (std::fflush(f) != 0) return fail(write_error, "%s %ld\n", n);
  log_printf("dump_mhash ok\n");
  display_hooks.show_message("Mat.HashTabelle wurde in Dump-Datei geschrieben");
}

void load_mhash(FILE* f) {
  log_printf("load_mhash start\n");
  display_hooks.show_message("Mat.HashTabelle wird aus Dump-Datei gelesen");
  unsigned char word[4];
  if (std::fread(word, 4, 1, f) != 1) return fail(read_error, "%s 1\n", 0);
  int index = int(get32(word));
  // Slots depend on the table size through mask and shift, so entries from a table of another size
  // would not lie where probes look.
  if (index != mhashsize_idx) {
    log_printf("%s mhash_size: %d, read: %d\n", read_error, mhashsize_idx, index);
    display_hooks.show_message(read_error);
    return;
  }
  if (std::fread(word, 4, 1, f) != 1) return fail(read_error, "%s 2\n", 0);
  long n = long(int32_t(get32(word)));
  // This also stops a negative count before it is used as the size of the scratch vector.
  if (n != mhash_entries()) {
    log_printf("%s actual: %d, read: %ld\n", read_error, int(mhash_entries()), n);
    display_hooks.show_message(read_error);
    return;
  }
  // The dump goes into a scratch table: only a complete and valid one replaces the entries.
  std::vector<MHASH_ENTRY> scratch(static_cast<size_t>(n));
  for (long i = 0; i < n; i++) {
    unsigned char rec[ENTRY_BYTES];
    if (std::fread(rec, sizeof rec, 1, f) != 1) return fail(read_error, "%s %ld\n", i);
    MHASH_ENTRY& e = scratch[size_t(i)];
    e = {get32(rec), get32(rec + 4), int32_t(get32(rec + 8)), get32(rec + 12)};
    if (e.evaluator >= MHASH_CODES) return fail(read_error, "%s %ld\n", i);
  }
  std::memcpy(table, scratch.data(), size_t(n) * sizeof(MHASH_ENTRY));
  log_printf("load_mhash ok\n");
  display_hooks.show_message("Mat.HashTabelle wurde aus Dump-Datei gelesen");
}

void mhash() {
  int on = !mhash_on;
  show_switch("MaterialHashing", on);
  if (!on) {
    free_mhash();
    return;
  }
  int saved = mhash_preset;
  // Without a preset MaterialHashsize asks for the size, so the command lets the user choose; the
  // old preset is put back afterwards.
  mhash_preset = -1;
  mhash_on = MaterialHashsize();
  mhash_preset = saved;
  if (!mhash_on) {
    display_hooks.show_message("kein Platz");
    log_printf("kein Platz!\n");
  }
}

void attach_material_hash() {
  matbal_cache = &material_cache;
  // Has to be in place before the hash sizes are configured, or the material hash gets no share of
  // the memory budget.
  hash_config_extra = config_material_hash;
  clear_edition_tables = [] {
    if (mhash_on) clear_mhash();
  };
}
