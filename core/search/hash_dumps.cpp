/*
 * Streams the transposition table and the pawn hash to and from an open file: 32-bit header words
 * first, then the entries one by one in memory order. Loading compares the header with the table
 * that exists now before it overwrites an entry, so the table must be set up first, with the same
 * size. Main-table entries are converted to and from a shared value scale when EDITION.mate_step
 * is not 1, while pawn entries are copied unchanged. A failure is shown and logged, and ends the
 * routine at once.
 */
#include "search/hash_dumps.h"

#include <cstdint>

#include "base/display_hooks.h"
#include "base/edition.h"
#include "base/log_streams.h"
#include "board/engine_tables.h"
#include "eval/pawn_hash.h"
#include "search/hash_table.h"

namespace {

const char* const write_error = "Error writing hash dump";
const char* const read_error = "Error reading hash dump";
const char* const pwrite_error = "Error writing pawnhash dump";
const char* const pread_error = "Error reading pawnhash dump";

bool put_word(FILE* f, int32_t v) { return std::fwrite(&v, sizeof v, 1, f) == 1; }
bool get_word(FILE* f, int32_t* v) { return std::fread(v, sizeof *v, 1, f) == 1; }

// Shows the error text and logs it with its detail.
void fail(const char* error, const char* detail) {
  display_hooks.show_message(error);
  log_printf("%s %s\n", error, detail);
}
// A null table gives a bare number: header words count from 1, pawn entries from 0.
void fail_at(const char* error, const char* table, long index) {
  char detail[48];
  if (table) std::snprintf(detail, sizeof detail, "%s %ld", table, index);
  else std::snprintf(detail, sizeof detail, "%ld", index);
  fail(error, detail);
}

// Reads header word number index into *v and, with what, compares it with the table's current
// value; false after a failure or a difference was reported.
bool header_word(FILE* f, const char* error, int index, const char* what, long current, int32_t* v) {
  if (!get_word(f, v)) {
    fail_at(error, nullptr, index);
    return false;
  }
  // A null what skips the comparison and accepts the word as read.
  if (what && *v != current) {
    log_printf("%s %s: %ld, read: %ld\n", error, what, current, long(*v));
    display_hooks.show_message(error);
    return false;
  }
  return true;
}

// The entry with its value converted by scale and its value lock recomputed.
HASH_ENTRY rescaled(HASH_ENTRY e, VALUE (*scale)(VALUE)) {
  int16_t v = int16_t(scale(e.value));
  // lock2 holds key bits XORed with the value, so changing the value alone would make the entry
  // fail its lock test. XOR takes the old value out and the new one in: key bits 0x1234 with value
  // 5 give 0x1231, and rescaling to 10 gives 0x1231 ^ 5 ^ 10 = 0x123E, which is 0x1234 ^ 10.
  e.lock2 = uint16_t(e.lock2 ^ uint16_t(e.value) ^ uint16_t(v));
  e.value = v;
  return e;
}

// Writes one entry on the shared scale of the dump.
bool put_entry(FILE* f, const HASH_ENTRY& e) {
  // The conversion works on a copy, so dumping leaves the live table as it was.
  HASH_ENTRY out = EDITION.mate_step == 1 ? e : rescaled(e, value_to_shared_scale);
  return std::fwrite(&out, sizeof out, 1, f) == 1;
}

// Reads one entry and puts it on this edition's scale.
bool get_entry(FILE* f, HASH_ENTRY* e) {
  if (std::fread(e, sizeof *e, 1, f) != 1) return false;
  if (EDITION.mate_step != 1) *e = rescaled(*e, value_from_shared_scale);
  return true;
}

// Entries of each main table: half the entry count and the probe run beyond it.
long table_entries() { return long(hash_entries() / 2) + probes; }

}  // namespace

long pawn_entries() { return pawnhash && phashsize_idx >= 0 ? long(hashsizes[phashsize_idx]) : 0; }

void dump_hash(FILE* f) {
  log_printf("dump_hash start\n");
  display_hooks.show_message("HashTabelle wird in Dump-Datei geschrieben");
  int32_t header[4] = {hashsize_idx, int32_t(hash_entries()), probes, int32_t(FS)};
  for (int i = 0; i < 4; i++)
    if (!put_word(f, header[i])) return fail_at(write_error, nullptr, i + 1);
  // Without a table hash_entries() is 0 as well, and the dump is a header with no entries after
  // it.
  long n = hash_lite ? table_entries() : 0;
  for (long i = 0; i < n; i++)
    if (!put_entry(f, hash_lite[i])) return fail_at(write_error, "lite", i);
  for (long i = 0; i < n; i++)
    if (!put_entry(f, hash_dark[i])) return fail_at(write_error, "dark", i);
  // Writes are buffered, so a full disk may show up only here. The index n, one past the last
  // entry, tells this failure from that of a single entry.
  if (std::fflush(f) != 0) return fail_at(write_error, "dark", n);
  log_printf("dump_hash ok\n");
  display_hooks.show_message("HashTabelle wurde in Dump-Datei geschrieben");
}

void load_hash(FILE* f) {
  log_printf("load_hash start\n");
  display_hooks.show_message("HashTabelle wird aus Dump-Datei geladen");
  if (!hash_on || !hash_lite || !hash_dark) return fail(read_error, "no table");
  int32_t v;
  // The chain stops at the first word that fails, and no entry has been touched by then. The probe
  // count must match too, because it sets where the first table's entries end and the second's
  // begin.
  if (!header_word(f, read_error, 1, "hash_size", hashsize_idx, &v) ||
      !header_word(f, read_error, 2, "actual", long(hash_entries()), &v) ||
      !header_word(f, read_error, 3, "probes", probes, &v) || !header_word(f, read_error, 4, nullptr, 0, &v))
    return;
  // FS counts slots filled for the first time, so it has to come with the entries it describes.
  FS = v;
  long n = table_entries();
  for (long i = 0; i < n; i++)
    if (!get_entry(f, &hash_lite[i])) return fail_at(read_error, "lite", i);
  for (long i = 0; i < n; i++)
    if (!get_entry(f, &hash_dark[i])) return fail_at(read_error, "dark", i);
  log_printf("load_hash ok\n");
  display_hooks.show_message("HashTabelle wurde aus Dump-Datei gelesen");
}

void dump_phash(FILE* f) {
  log_printf("dump_phash start\n");
  display_hooks.show_message("PawnHashTabelle wird in Dump-Datei geschrieben");
  long n = pawn_entries();
  int32_t header[2] = {phashsize_idx, int32_t(n)};
  for (int i = 0; i < 2; i++)
    if (!put_word(f, header[i])) return fail_at(pwrite_error, nullptr, i + 1);
  // Entries go out byte for byte; the file therefore fits only a build with the same PEHASH_ENTRY
  // layout.
  for (long i = 0; i < n; i++)
    if (std::fwrite(&pawnhash[i], sizeof(PEHASH_ENTRY), 1, f) != 1) return fail_at(pwrite_error, nullptr, i);
  if (std::fflush(f) != 0) return fail_at(pwrite_error, nullptr, n);
  log_printf("dump_phash ok\n");
  display_hooks.show_message("PawnHashTabelle wurde in Dump-Datei geschrieben");
}

void load_phash(FILE* f) {
  log_printf("load_phash start\n");
  display_hooks.show_message("PawnHashTabelle wird aus Dump-Datei gelesen");
  long n = pawn_entries();
  // With no entries there is nothing to load into, so this is reported before the file is read.
  if (!phash_on || n == 0) return fail(pread_error, "no table");
  int32_t v;
  if (!header_word(f, pread_error, 1, "phash_size", phashsize_idx, &v) ||
      !header_word(f, pread_error, 2, "actual", n, &v))
    return;
  for (long i = 0; i < n; i++)
    if (std::fread(&pawnhash[i], sizeof(PEHASH_ENTRY), 1, f) != 1) return fail_at(pread_error, nullptr, i);
  log_printf("load_phash ok\n");
  display_hooks.show_message("PawnHashTabelle wurde aus Dump-Datei gelesen");
}
