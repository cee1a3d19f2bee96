/*
 * Answers position lookups from two sorted files on disk, one for each side to move. Switching on
 * asks for a name and opens both files or neither; only then are the book settings overridden,
 * with the earlier ones kept for switching off. A probe searches the open file of its side
 * directly, so no table is loaded into memory.
 */
#include "books/hash_book.h"

#include <cstdio>
#include <cstring>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/little_endian.h"
#include "base/log_streams.h"
#include "base/value_text.h"
#include "books/opening_book.h"
#include "input/line_input.h"

namespace {

constexpr const char* FILE_PATTERN[2] = {"%s.hbl", "%s.hbd"};
constexpr const char* CANNOT_OPEN[2] = {"kann Datei fuer Weiss nicht oeffnen!",
                                        "kann Datei fuer Schwarz nicht oeffnen!"};

FILE* hash_files[2];  // by the side to move in the positions they hold
long long hash_counts[2] = {-1, -1};

// What switching the hash book on changed, put back when it goes off.
struct MAIN_BOOK_STATE {
  bool kept;
  int book, bz, limit;
} before_hash_book;

// Also right when nothing is open: switching on calls it first, so a second choice of book does
// not leak the earlier files.
void close_hash_files() {
  for (int side = 0; side < 2; side++) {
    if (hash_files[side]) std::fclose(hash_files[side]);
    hash_files[side] = nullptr;
    hash_counts[side] = -1;
  }
}

// Opens the file of side for the book name; false after the message.
bool open_hash_file(int side, const char* name) {
  char path[BOOK_NAME_SIZE + 8];
  int n = std::snprintf(path, sizeof path, FILE_PATTERN[side], name);
  FILE* f = n > 0 && n < int(sizeof path) ? std::fopen(path, "rb") : nullptr;
  if (!f || std::fseek(f, 0, SEEK_END) != 0) {
    if (f) std::fclose(f);
    display_hooks.show_message(CANNOT_OPEN[side]);
    return false;
  }
  std::setvbuf(f, nullptr, _IONBF, 0);  // every probe reads the file as it is now
  hash_files[side] = f;
  // Whole records only, as the division drops an incomplete tail: 30 bytes count as 2 records. The
  // file position stays at the end, which is harmless because a probe seeks before it reads.
  hash_counts[side] = std::ftell(f) / HASHBOOK_ENTRY_BYTES;
  return true;
}

void switch_on() {
  close_hash_files();
  char name[INPUT_LINE_SIZE];
  ICS_input("welche Datei (0=Ende,ohne Extension): ", "%s", name, sizeof name);
  if (name[0] == '0') {
    swbzh = 0;
    return;
  }
  if (!open_hash_file(0, name)) {
    swbzh = 0;
    return;
  }
  if (!open_hash_file(1, name)) {
    close_hash_files();
    swbzh = 0;
    return;
  }
  // Saved only once. Choosing another book while one is on would otherwise store the hash book's
  // own settings as the ones to return to.
  if (!before_hash_book.kept) before_hash_book = {true, swbook, swbz, book_limit};
  swbz = 1;
  swbook = 1;
  out_of_book = 0;
  book_retry = 5;
  book_limit = HASH_BOOK_LIMIT;
  get_next_book();
}

void switch_off() {
  close_hash_files();
  display_hooks.show_book_moves(nullptr, 0);
  if (before_hash_book.kept) {
    swbook = before_hash_book.book;
    swbz = before_hash_book.bz;
    book_limit = before_hash_book.limit;
    before_hash_book.kept = false;
  }
  get_next_book();
}

}  // namespace

void hash_book_switch() {
  if (swbzh)
    switch_on();
  else
    switch_off();
}

// Binary search over record numbers lo..hi, both inclusive; the file must be sorted in the order
// of keycmp. An empty file gives hi = -1 and the loop is skipped.
int probe_hashbook(int side, uint32_t key_lo, uint32_t key_hi) {
  int f = side == WHITE ? 0 : 1;
  if (!hash_files[f]) return 0;
  const unsigned key[2] = {key_lo, key_hi};
  long long lo = 0, hi = hash_counts[f] - 1;
  while (lo <= hi) {
    long long mid = lo + (hi - lo) / 2;
    unsigned char rec[HASHBOOK_ENTRY_BYTES];
    if (std::fseek(hash_files[f], long(mid * HASHBOOK_ENTRY_BYTES), SEEK_SET) != 0 ||
        std::fread(rec, sizeof rec, 1, hash_files[f]) != 1) {
      log_printf("fread ging schief\n");
      std::clearerr(hash_files[f]);
      return 0;
    }
    const unsigned stored[2] = {get32(rec), get32(rec + 4)};
    int c = keycmp(key, stored);
    if (c < 0) {
      hi = mid - 1;
    } else if (c > 0) {
      lo = mid + 1;
    } else {
      // The cast restores the sign of the little-endian value: bytes FE FF form 65534, which
      // becomes -2.
      int value = int16_t(rec[10] | (rec[11] << 8));
      return value == 0 ? 1 : value;
    }
  }
  return 0;
}
