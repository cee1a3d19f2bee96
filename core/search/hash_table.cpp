/*
 * Holds the two transposition tables, one per side to move, in one memory section that the engine
 * process and its worker can share, together with the stop word that ends the worker's analysis.
 * Hashsize maps the section and sets the table pointers, mask and probe count; the free functions
 * undo this. During search probe_hash records the candidate slots of a ply in hashslots and
 * hashidx, and store_hash later uses that record for the same ply, so a probe must come before the
 * store. Entries are read and written without a lock, and their XORed lock fields reveal a mixed
 * one.
 */
#include "search/hash_table.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/edition.h"
#include "base/log_streams.h"
#include "base/test_switches.h"
#include "board/board.h"
#include "board/engine_tables.h"
#include "board/search_data.h"
#include "eval/pawn_hash.h"
#include "search/search_vars.h"
#include "system/child_process.h"
#include "system/process.h"
#include "system/shared_memory.h"

int ParentPid;
int hashsize_idx = -1;
int hashsize_preset = -1;
int probes = 4;
uint32_t hashmask;
int hash_on;
uint8_t hashage;
long hash_tried, hash_found, FS;
HASH_ENTRY* hash_lite;
HASH_ENTRY* hash_dark;
void (*hash_size_question)(int*, int*);
uint32_t analysis_number;
volatile std::sig_atomic_t worker_ending;
int hash_config_kb;
void (*hash_config_extra)(int64_t);

namespace {

SHARED_SECTION section;
uint32_t private_stop_word;
uint32_t* p_stop_analysis = &private_stop_word;
int max_retries = 10;

uint64_t entries_of(int i) { return hashsizes[i]; }

// The key is stored XORed with the move and the value. If two processes write the same slot at
// once and the parts mix, the XOR no longer gives the key back, and the entry counts as no match.
bool locks_fit(const HASH_ENTRY* e, uint32_t key_lo, uint32_t key_hi) {
  return (e->lock1 ^ e->move) == key_hi && uint16_t(e->lock2 ^ uint16_t(e->value)) == uint16_t(key_lo >> 16);
}

// The stored move is still pseudo-legal in the current position.
bool move_fits(MOVE m) {
  int from = move_from(m), to = move_to(m);
  if (from > 63 || to > 63) return false;
  PIECE c = mailbox[from];
  if (!c || colour_of[c] != jntm || kind_bits[c] != (m & MV_KIND)) return false;
  // Covers moves whose target is attacked from the origin square and holds just the piece the move
  // says it captures. What gets past here must be a pawn move or castling to an empty square.
  if (move_captured(m) == mailbox[to] && (attack_map[to] & sq_bit(from))) return true;
  if ((m & MV_CAPTURE) && !(m & MV_SPECIAL)) return false;
  if (!(c == pawn_code[jntm] || (m & MV_CASTLE))) return false;
  if (is_occupied(to)) return false;
  // A pawn double step or a castling move also needs the squares on its way empty; with e3
  // occupied, e2-e4 is refused.
  BITBOARD all = tmloc[0] | tmloc[1];
  return !(between(from, to) & all);
}

// The weaker test of the two lookups without a depth test.
bool move_fits_loosely(MOVE m) {
  int from = move_from(m), to = move_to(m);
  if (from > 63 || to > 63) return false;
  PIECE c = mailbox[from];
  if (!c || colour_of[c] != jntm || move_captured(m) != mailbox[to]) return false;
  return (attack_map[to] & sq_bit(from)) || c == pawn_code[jntm] || (m & MV_CASTLE);
}

HASH_ENTRY* table_of(int side) { return side == WHITE ? hash_lite : hash_dark; }

// Beyond the key, the en-passant square and castling state must agree. flags keeps the bound in
// its low two bits and castling above: 54 is castling 13 with bound 2.
bool entry_matches(const HASH_ENTRY* e, int ply) {
  return locks_fit(e, node->key_lo, node->key_hi) && e->ep == uint8_t(epsq[ply]) &&
         (e->flags >> 2) == node->castling;
}

// Finishes the node with the entry's value and move.
int finish_exact(int p, int v, MOVE move) {
  bestv[p] = v;
  bstmv[p] = 0;
  // The move is appended to the move list because bstmv holds an index into it, not a move. With
  // the list full the value still stands, but no best move is given.
  if (move && jntw < MOVELIST_SIZE) {
    movelist[jntw] = move;
    mvorder[jntw] = 0;
    mvvalue[jntw] = 0;
    bstmv[p] = jntw++;
  }
  // With no slot recorded, store_hash returns without writing for this ply.
  hashidx[p] = -1;
  hashslots[p][0] = nullptr;
  return 1;
}

}  // namespace

uint32_t read_stop_word() { return std::atomic_ref<uint32_t>(*p_stop_analysis).load(); }
void write_stop_word(uint32_t v) { std::atomic_ref<uint32_t>(*p_stop_analysis).store(v); }

// The word carries the number of the analysis to end, and stop_requested compares with >=. A word
// of 7 stops analysis 7 and earlier ones, while analysis 8 runs on without the word being reset.
void stop_analysis() { write_stop_word(analysis_number); }

bool stop_requested() {
  if (smp_index == 0) return false;
  // A worker also stops when its parent is no longer the engine process it was started for.
  return read_stop_word() >= analysis_number || worker_ending || parent_process_id() != ParentPid;
}

uint32_t hash_entries() { return hash_lite && hashsize_idx >= 0 ? hashsizes[hashsize_idx] : 0; }

HASH_ENTRY* hash_slot(int side, uint32_t key_lo, int i) {
  HASH_ENTRY* t = table_of(side);
  return t ? t + (key_lo & hashmask) + i : nullptr;
}

// Shares out a memory budget in KB: main hash first, then the pawn hash from what is left, then
// the rest to hash_config_extra. It stops as soon as nothing is left.
void HashConfig(int kb_avail) {
  log_printf("0: %ldK 1: %ldK ", long(hashsizes[0] / 1024), long(hashsizes[1] / 1024));
  for (int i = 2; i < 18; i++) log_printf("%d: %ldK  ", i, long(hashsizes[i] / 1024));
  log_printf("\nHashConfig: kb_avail= %dKB\n", kb_avail);
  if (kb_avail <= 0) return;
  int64_t kb = int64_t(kb_avail) - 128;
  log_printf("HashConfig: all 0: kb_avail= %dKB\n", int(kb));
  if (kb <= 0) return;
  int i = 0;
  // The 64 KB of slack lets a table of exactly the budget pass. With kb_avail 1152, kb is 1024 and
  // the limit is 1088 KB: 65536 entries of 16 bytes (1024 KB) fit, 131072 do not. The subtraction
  // below then leaves 0, and the pawn hash is not configured.
  for (int k = 0; k < 18; k++)
    if (16 * entries_of(k) < uint64_t(kb + 64) * 1024) i = k;
  log_printf("    Hash: i= %d entrysize= %d B\n", i, 16);
  // The preset makes Hashsize take this index without asking hash_size_question; it is reset
  // afterwards so that later calls ask again.
  hashsize_preset = i;
  hash_on = Hashsize();
  if (hash_on) {
    hash_config_kb = kb_avail;
    kb -= int64_t(16 * entries_of(i) / 1024);
  }
  hashsize_preset = -1;
  if (kb <= 0) return;
  log_printf("PHashConfig: kb_avail= %dKB\n", int(kb));
  int p = 0;
  for (int k = 0; k < 18; k++)
    if (32 * entries_of(k) < uint64_t(kb + 128) * 1024) p = k;
  log_printf("    PHash: i= %d entrysize= %d B\n", p, 32);
  phash_preset = p;
  phash_on = PawnHashsize();
  if (phash_on) kb -= int64_t(32 * uint64_t(hashsizes[phashsize_idx]) / 1024);
  phash_preset = -1;
  if (hash_config_extra) hash_config_extra(kb);
  else log_printf("HashConfig: am Ende: kb_avail= %dKB\n", int(kb));
}

int Hashsize() {
  int index = hashsize_preset;
  if (index >= 0) {
    probes = 4;
  } else {
    int count = 4;
    index = 0;
    if (hash_size_question) hash_size_question(&index, &count);
    if (index < 0 || index > 17) index = 0;
    probes = count < 1 || count > MAX_PROBES ? 4 : count;
    log_printf("Desired HashSize : %d = %ld\n", index, long(hashsizes[index]));
  }
  // The old view goes first. free_hash keeps its stop word in private_stop_word, from where it is
  // read below and written into the new section.
  if (section.view) free_hash();
  uint64_t n = hashsizes[index];
  // Two tables of n / 2 + probes entries and 16 bytes in front: n = 1024 with 4 probes takes 1033
  // * 16 = 16528 bytes.
  size_t size = size_t((n + 2 * uint64_t(probes) + 1) * 16);
  char name[64];
  std::snprintf(name, sizeof name, "MirkolHash%d", ParentPid);
  static bool stale_removed;
  if (smp_index == 0 && !stale_removed) {
    section_remove_name(name);  // left by an earlier process with our process id
    stale_removed = true;
  }
  uint32_t stop_word = read_stop_word();
  for (int attempt = 0;; attempt++) {
    int err = 0;
    int r = !EDITION.named_hash_section ? section_create_private(size, &section, &err)
            : smp_index == 0            ? section_create(name, size, &section, &err)
                                        : section_attach(name, size, &section, &err);
    if (r == SECTION_OK) {
      if (smp_index != 0) log_printf("CreateFileMapping already exists,ok\n");
      break;
    }
    // The old section can live on while another process still has it open, so the engine waits for
    // it to go. With max_retries 10 there are ten waits of one second before it gives up.
    if (r == SECTION_EXISTS) {
      log_printf("CreateFileMapping already exists,");
      log_printf(" try again\n");
      if (attempt >= max_retries) {
        std::printf("info string Error CreateFileMapping, giving up...\n");
        std::fflush(stdout);
        log_printf("Error CreateFileMapping, giving up...\n");
        std::exit(-1);
      }
      sleep_ms(1000);
      continue;
    }
    log_printf(r == SECTION_MAP_FAILED ? "Error CreateView %d\n" : "Error CreateFileMapping %d\n", err);
    std::exit(-1);
  }
  log_printf("created file mapping Handle %p, length %d bytes\n", static_cast<void*>(&section), int(size));
  log_printf("mapped view of file at addr %p\n", section.view);
  char* view = static_cast<char*>(section.view);
  // The stop word lies in the 16 bytes before the entries, out of reach of clear_hash.
  p_stop_analysis = reinterpret_cast<uint32_t*>(view + 4);
  hash_lite = reinterpret_cast<HASH_ENTRY*>(view + 16);
  hash_dark = hash_lite + (n / 2 + probes);
  hashsize_idx = index;
  // Used as a bit mask, so n / 2 has to be a power of two for the whole table to be reached.
  hashmask = uint32_t(n / 2 - 1);
  // A new section starts zeroed, with the stop word of the old one; the worker's attach leaves
  // the engine's entries and stop word alone.
  if (smp_index == 0) {
    clear_hash();
    write_stop_word(stop_word);
  }
  log_printf("Hashsize := %ld, %d Probes\n", long(n), probes);
  FS = hash_found = hash_tried = 0;
  return 1;
}

void clear_hash() {
  if (!hash_lite || hashsize_idx < 0) return;
  // The dark table follows the lite one directly, so one fill from hash_lite clears both.
  std::memset(hash_lite, 0, size_t(hashsizes[hashsize_idx] + 2 * uint64_t(probes)) * sizeof(HASH_ENTRY));
}

void free_hashtabs() {
  void* addr = section.view;
  // The word must be copied and the pointer turned to the private one before the view is closed; a
  // later read_stop_word would otherwise touch unmapped memory.
  if (addr) private_stop_word = read_stop_word();
  p_stop_analysis = &private_stop_word;
  bool ok = section_close(&section);
  if (addr) {
    if (ok) log_printf("free_hashtabs: unmapped view of file at addr %p\n", addr);
    else log_printf("free_hashtabs: error unmapping view of file\n");
  }
  hash_lite = hash_dark = nullptr;
  hashsize_idx = -1;
  hash_on = 0;
  if (phash_on) free_pawnhash();
  else phashsize_idx = -1;
  phash_on = 0;
}

// Drops only the mapping. Unlike free_hashtabs it keeps hashsize_idx, hash_on and the pawn hash,
// as Hashsize maps a new section right after it.
void free_hash() {
  if (section.view) private_stop_word = read_stop_word();
  p_stop_analysis = &private_stop_word;
  section_close(&section);
  hash_lite = hash_dark = nullptr;
}

void hash_stats() {
  // From 100 probes on, the division comes first so that found * 100 cannot overflow: 5000 found
  // of 20000 tried is 5000 / 200 = 25.
  long rate = hash_tried >= 100 ? hash_found / (hash_tried / 100) : hash_tried > 0 ? hash_found * 100 / hash_tried : 0;
  log_printf("HASH Hashsize %ld FS= %ld, tried= %ld, found= %ld, %3lu%%\n", long(hash_entries()), FS, hash_tried,
           hash_found, static_cast<unsigned long>(rate));
}

// Returns 1 when the entry settles the node, with bestv and bstmv filled in, and 0 when it must be
// searched, perhaps with narrowed bounds.
int probe_hash() {
  int p = jntk;
  movecap[p] = 0;
  hashidx[p] = -1;
  hash_tried++;
  HASH_ENTRY* t = table_of(jntm);
  if (!t || !hash_on) {
    hashslots[p][0] = nullptr;
    return 0;
  }
  uint32_t s = node->key_lo & hashmask;
  // Recorded before the search for a match, since store_hash needs the candidates after a miss
  // too.
  for (int i = 0; i < probes; i++) hashslots[p][i] = t + s + i;
  int found = -1;
  for (int i = 0; i < probes && found < 0; i++) {
    HASH_ENTRY* e = hashslots[p][i];
    if (!entry_matches(e, p)) continue;
    if (e->move && !move_fits(e->move)) continue;
    found = i;
  }
  if (found < 0) return 0;
  HASH_ENTRY* e = hashslots[p][found];
  hash_found++;
  int u = e->value;
  const VALUE range = EDITION.mate_range;
  if (u >= range) nullok = 0;
  // Mate values are stored relative to their node and turned back to the distance from the root
  // here. With mate_step 1, a mate value v stored at row 5 becomes v + 5, and read at ply 3 it
  // gives v + 2.
  int v = u >= range ? u - EDITION.mate_step * p : u <= -range ? u + EDITION.mate_step * p : u;
  int bound = e->flags & 3;
  int depth = node->depth;
  if (e->depth >= 0 && e->depth >= depth && !feature_off(TS_HASHCUT)) {
    // A root move searched on a wider window than a null window (the first, a re-search, a
    // variation) gets the value and the line the root takes from a search, not from the
    // table: neither a cut nor a bound here, only the entry's move first.
    if (p == 1 && alpha[1] + 1 < beta[1]) {
      hashidx[p] = found;
      return 0;
    }
    if (bound == BOUND_EXACT) return finish_exact(p, v, e->move);
    if (bound >= BOUND_LOWER) {
      if (v >= ubeta[p]) return finish_exact(p, v, e->move);
      // A bound inside the window only narrows it. With alpha 10 and ubeta 50, a lower bound of 30
      // sets bestv to 29, so a move must reach 30 to improve on it; an upper bound of 30 sets
      // ubeta to 31 further down.
      bestv[p] = v - 1;
      hashidx[p] = found;
      return 0;
    }
    if (v >= ubeta[p]) {
      hashidx[p] = found;
      return 0;
    }
    if (v <= (alpha[p] > bestv[p] ? alpha[p] : bestv[p])) return finish_exact(p, v, e->move);
    ubeta[p] = v + 1;
    hashidx[p] = found;
    return 0;
  }
  // Here the entry is too shallow, or hash cuts are switched off, so its value only steers flags
  // for the coming search and the slot is remembered.
  if (bound == BOUND_UPPER) {
    if (smp_processes > 1) smprand[p] = 1;
    if (u <= (alpha[p] > bestv[p] ? alpha[p] : bestv[p])) {
      nullok = 0;
      if (swquendrill && nmoves[0] > 1 && !research[0] && e->depth == depth - 1) movecap[p] = 5;
    }
  } else if (bound >= BOUND_LOWER && u < beta[p]) {
    nonull = 1;
  }
  hashidx[p] = found;
  return 0;
}

void store_hash(int row) {
  const NODE_REC* n = &node_stack[row];
  int d = n->depth;
  int bound = d > 48 ? BOUND_EXACT : bestv[row] <= alpha[row] ? BOUND_UPPER : bestv[row] < beta[row] ? BOUND_EXACT
                                                                                                        : BOUND_LOWER;
  HASH_ENTRY* slot = nullptr;
  if (hashidx[row] >= 0 && hashslots[row][hashidx[row]]) {
    HASH_ENTRY* e = hashslots[row][hashidx[row]];
    // The slot may have been overwritten since the probe, so the locks are tested again. A deeper
    // entry for the same position is kept.
    if (locks_fit(e, n->key_lo, n->key_hi)) {
      if (e->depth > d) return;
      slot = e;
    }
  }
  if (!slot) {
    if (!hashslots[row][0]) return;
    // Replacement goes by preference: an entry from an older search, then one no deeper than this,
    // then, for an exact result only, one that holds a mere bound. If none qualifies the result is
    // dropped.
    for (int i = 0; i < probes && !slot; i++)
      if (hashslots[row][i]->age < hashage) slot = hashslots[row][i];
    for (int i = 0; i < probes && !slot; i++)
      if (hashslots[row][i]->depth <= d) slot = hashslots[row][i];
    for (int i = 0; i < probes && !slot && bound == BOUND_EXACT; i++)
      if ((hashslots[row][i]->flags & 3) != BOUND_EXACT) slot = hashslots[row][i];
    if (!slot) return;
  }
  // Age 0 marks a slot not written since the table was cleared.
  if (slot->age == 0) FS++;
  int v = bestv[row];
  if (v >= EDITION.mate_range) v += EDITION.mate_step * row;
  else if (v <= -EDITION.mate_range) v -= EDITION.mate_step * row;
  // Clamped evenly on both sides, so the 16-bit value can also be negated without overflow.
  if (v > 32767) v = 32767;
  if (v < -32767) v = -32767;
  // Without a best move of its own the node passes on hashmv, so a move known earlier is not lost.
  MOVE move = bstmv[row] > 0 ? movelist[bstmv[row]] : hashmv[row];
  slot->depth = int8_t(d);
  slot->age = hashage;
  slot->value = int16_t(v);
  slot->flags = uint8_t(bound | (n->castling << 2));
  slot->move = move;
  slot->ep = uint8_t(epsq[row]);
  slot->lock1 = n->key_hi ^ move;
  // Built from the value after clamping, since locks_fit XORs with what is stored: key bits 0xABCD
  // and value 1 give 0xABCC.
  slot->lock2 = uint16_t((n->key_lo >> 16) ^ uint16_t(slot->value));
}

namespace {
// skip_moveless decides what a matching entry without a move does: true goes on to the next slot,
// false ends the lookup with 0. The value is given as stored, with no mate correction for the ply,
// and depth is not looked at.
template <bool skip_moveless>
int lookup(MOVE* move_out, int* value, int* flags) {
  HASH_ENTRY* t = table_of(jntm);
  if (!t) return 0;
  HASH_ENTRY* e = t + (node->key_lo & hashmask);
  for (int i = 0; i < probes; i++, e++) {
    if (!entry_matches(e, jntk)) continue;
    if (!e->move) {
      if (skip_moveless) continue;
      return 0;
    }
    if (!move_fits_loosely(e->move)) continue;
    if (move_out) *move_out = e->move;
    if (value) *value = e->value;
    if (flags) *flags = e->flags;
    return 1;
  }
  return 0;
}
}  // namespace

int get_hash_move(int* move, int* value, int* flags) {
  MOVE m = 0;
  int r = lookup<false>(&m, value, flags);
  // *move is left alone when nothing was found.
  if (r && move) *move = int(m);
  return r;
}

int get_hash_value(int* value) { return lookup<true>(nullptr, value, nullptr); }
