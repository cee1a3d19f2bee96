/*
 * Turns the chains built by the text reader into a binary image and loads such an image into
 * arrays for lookup. write_binary_book writes the records bucket by bucket, and read_binary_book
 * keeps that order in memory. This lets find_book_record start at a bucket's first record and stop
 * at the first record of another bucket. The reader checks the whole file before it fills
 * main_book, and after a failed read main_book is empty. Both directions use book_image_file,
 * which must be set beforehand.
 */
#include "books/book_image.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>
#include <vector>

#include "base/data_files.h"
#include "base/display_hooks.h"
#include "base/edition.h"
#include "base/little_endian.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/value_text.h"
#include "books/book_text.h"
#include "system/files.h"
#include "system/process.h"

LOADED_BOOK main_book;
LOADED_BOOK tournament_book;
char book_image_file[IMAGE_NAME_SIZE];

namespace {

// Low byte first on any machine: 300 is stored as 44, 1, and get16 joins them to 44 + 256 = 300.
// The int16_t cast brings negative values back, as 255, 255 gives -1.
void put16(unsigned char* p, int v) { p[0] = uint8_t(v), p[1] = uint8_t(v >> 8); }
int16_t get16(const unsigned char* p) { return int16_t(p[0] | (p[1] << 8)); }

// Opens a temporary file beside the image, where fopen_dir would put the image; path gets
// the image's path in that place.
FILE* open_temp_image(char (&temp)[IMAGE_NAME_SIZE + PROGRAM_DIR_SIZE + 24],
                      char (&path)[IMAGE_NAME_SIZE + PROGRAM_DIR_SIZE]) {
  // The current directory is tried first, then program_dir; an empty program_dir would repeat the
  // first place and ends the loop.
  const char* places[2] = {"", program_dir};
  for (const char* dir : places) {
    if (dir != places[0] && !dir[0]) break;
    int n = std::snprintf(path, sizeof path, "%s%s", dir, book_image_file);
    if (n <= 0 || n >= int(sizeof path)) continue;
    // The process id keeps two programs that write the same image from sharing one temporary file.
    std::snprintf(temp, sizeof temp, "%s.%d.tmp", path, current_process_id());
    if (FILE* f = std::fopen(temp, "wb")) return f;
  }
  return nullptr;
}

// Calendar text of a modification time, without its line end.
const char* time_text(int64_t secs) {
  std::time_t t = std::time_t(secs);
  const char* text = std::ctime(&t);
  // Shared by all calls: the returned text lasts only until the next call.
  static char out[64];
  std::snprintf(out, sizeof out, "%s", text ? text : "");
  cut_newline(out);
  return out;
}

bool image_is_older() {
  FILE_STAT text, image;
  if (stat_dir(book_text_name, &text) != 0 || stat_dir(book_image_file, &image) != 0) return false;
  if (text.mtime_ns <= image.mtime_ns) return false;
  return true;
}

}  // namespace

bool book_loaded(const LOADED_BOOK& book) { return book.records[0] && book.records[1]; }

void release_book(LOADED_BOOK* book) {
  for (int side = 0; side < 2; side++) {
    delete[] book->records[side];
    delete[] book->buckets[side];
    book->records[side] = nullptr;
    book->buckets[side] = nullptr;
    book->count[side] = 0;
  }
}

namespace {
constexpr int32_t OLD_IMAGE_SIDE_LIMIT = 65535;
}  // namespace

bool write_binary_book() {
  // 1. The temporary file.
  char temp[IMAGE_NAME_SIZE + PROGRAM_DIR_SIZE + 24], path[IMAGE_NAME_SIZE + PROGRAM_DIR_SIZE];
  FILE* f = book_chains[0] && book_chains[1] ? open_temp_image(temp, path) : nullptr;
  if (!f) {
    char text[IMAGE_NAME_SIZE + 32];
    std::snprintf(text, sizeof text, "can't open %s for write!", book_image_file);
    log_printf("%s\n", text);
    display_hooks.show_message(text);
    return false;
  }
  display_hooks.show_message("Binaer-Version des Eroeffnungsbuches wird geschrieben");
  // 2. The header.
  int32_t counts[2] = {0, 0}, filled[2] = {0, 0}, longest[2] = {0, 0};
  // The counts are taken in a pass of their own because the header stands before the records and
  // the chains are freed while these are written.
  for (int side = 0; side < 2; side++) {
    for (int b = 0; b < BOOK_BUCKETS; b++) {
      int n = 0;
      for (BOOK_ENTRY* e = book_chains[side][b]; e; e = e->next) n++;
      counts[side] += n;
      if (n) filled[side]++;
      if (n > longest[side]) longest[side] = n;
    }
  }
  // The older edition's image holds at most 65535 positions of one side.
  if (EDITION.edition == EDITION_OLD_CONSOLE && (counts[0] > OLD_IMAGE_SIDE_LIMIT || counts[1] > OLD_IMAGE_SIDE_LIMIT)) {
    log_printf("litecnt %d bzw. darkcnt %d zu gross, EXIT\n", counts[0], counts[1]);
    // std::exit does not return, so the temporary file is closed and deleted first.
    std::fclose(f);
    delete_file(temp);
    std::exit(-1);
  }
  int major, minor;
  get_version(&major, &minor);
  unsigned char head[IMAGE_HEADER_BYTES];
  put16(head, major);
  put16(head + 2, minor);
  put16(head + 4, min_mbtot);
  put32(head + 6, uint32_t(counts[0]));
  put32(head + 10, uint32_t(counts[1]));
  bool ok = std::fwrite(head, sizeof head, 1, f) == 1;
  // 3. The records, bucket by bucket, LITE chain then DARK chain; every entry is written.
  for (int b = 0; b < BOOK_BUCKETS; b++) {
    for (int side = 0; side < 2; side++) {
      int n = 0;
      for (BOOK_ENTRY* e = book_chains[side][b]; e;) {
        // Logged once per chain, at its 200th entry; longer chains are still written in full.
        if (++n == CHAIN_LIMIT) log_printf("cnt >= %d, %s, i= %d\n", CHAIN_LIMIT, side ? "DARK" : "LITE", b);
        unsigned char rec[IMAGE_RECORD_BYTES] = {};
        put32(rec, e->key_lo);
        put32(rec + 4, e->key_hi);
        put32(rec + 8, uint32_t(e->lino));
        rec[12] = e->count;
        rec[13] = uint8_t(side);
        ok = ok && std::fwrite(rec, sizeof rec, 1, f) == 1;
        // The entry is freed here even after a failed write, so next must be read before the
        // delete.
        BOOK_ENTRY* next = e->next;
        delete e;
        e = next;
      }
      // Cleared so that release_book_chains does not free the entries a second time.
      book_chains[side][b] = nullptr;
    }
  }
  // 4. The image replaces the old one only when it is complete.
  ok = !std::ferror(f) && ok;
  // fclose stands first in the condition so that it runs even after a failed write; its result
  // counts because buffered bytes may reach the disk only now.
  ok = std::fclose(f) == 0 && ok;
  if (ok) ok = replace_file(temp, path);
  if (!ok) {
    delete_file(temp);
    log_printf("can't write %s!\n", book_image_file);
    return false;
  }
  log_printf("BookHashSize= %d, lecnt= %d, decnt=%d, max litecnt= %d, max darkcnt= %d\n", BOOK_BUCKETS, filled[0],
             filled[1], longest[0], longest[1]);
  log_printf("LiteCnt= %d + DarkCnt= %d = %d Positionen\n", counts[0], counts[1], counts[0] + counts[1]);
  log_printf("Version: %d.%d min_mbtot= %d\n", major, minor, min_mbtot);
  return true;
}

int read_binary_book(FILE* image, FILE* log, bool check_age) {
  // From here on every failure leaves main_book empty; the old book is gone before the new one is
  // checked.
  release_book(&main_book);
  // 1. An image older than its text is not used.
  if (check_age && image_is_older()) {
    FILE_STAT text, img;
    stat_dir(book_text_name, &text);
    stat_dir(book_image_file, &img);
    std::fclose(image);
    // Two calls, because time_text reuses one buffer and a single call would print one time twice.
    stream_printf(log, "binary book is older %ld %s ", long(img.mtime), time_text(img.mtime));
    stream_printf(log, "than asciibook %ld %s\n", long(text.mtime), time_text(text.mtime));
    return -1;
  }
  // 2. The header: the major version must be ours.
  unsigned char head[IMAGE_HEADER_BYTES];
  if (std::fread(head, sizeof head, 1, image) != 1) {
    std::fclose(image);
    stream_printf(log, "binary book %s refused: no header\n", book_image_file);
    return -1;
  }
  int major, minor;
  get_version(&major, &minor);
  if (get16(head) != major) {
    std::fclose(image);
    stream_printf(log, "binary book has older version %d.%d\n", get16(head), get16(head + 2));
    return -1;
  }
  // 3. The counts must agree with the file's size, the side bytes and the records.
  int32_t counts[2] = {int32_t(get32(head + 6)), int32_t(get32(head + 10))};
  std::fseek(image, 0, SEEK_END);
  long long size = std::ftell(image);
  std::fseek(image, IMAGE_HEADER_BYTES, SEEK_SET);
  // Computed as long long so that large counts cannot wrap; 3 LITE and 2 DARK records give 14 + 16
  // * 5 = 94 bytes.
  long long expected = IMAGE_HEADER_BYTES + IMAGE_RECORD_BYTES * ((long long)counts[0] + counts[1]);
  const char* fault = nullptr;
  std::vector<unsigned char> bytes;
  if (counts[0] < 0 || counts[1] < 0) {
    fault = "negative counts";
  } else if (size != expected) {
    fault = "size does not match the counts";
  } else {
    bytes.resize(size_t(size - IMAGE_HEADER_BYTES));
    // An empty book skips the read, since fread returns 0 for a size of 0 and would look like a
    // short read.
    if (!bytes.empty() && std::fread(bytes.data(), bytes.size(), 1, image) != 1) fault = "short read";
  }
  std::fclose(image);
  int32_t seen[2] = {0, 0};
  for (size_t at = 0; !fault && at < bytes.size(); at += IMAGE_RECORD_BYTES) {
    uint8_t side = bytes[at + 13];
    if (side > 1)
      fault = "side byte not 0 or 1";
    else
      seen[side]++;
  }
  // Step 5 relies on this: with equal sums per side, ++count[side] cannot run past the arrays.
  if (!fault && (seen[0] != counts[0] || seen[1] != counts[1])) fault = "records differ from the counts";
  if (fault) {
    stream_printf(log, "binary book %s refused: %s\n", book_image_file, fault);
    return -1;
  }
  // 4. The arrays.
  static const char* const no_memory[2][2] = {{"read_binary_book 1 = NULL", "read_binary_book 3 = NULL"},
                                              {"read_binary_book 2 = NULL", "read_binary_book 4 = NULL"}};
  for (int side = 0; side < 2; side++) {
    main_book.buckets[side] = new (std::nothrow) uint32_t[BOOK_BUCKETS]();
    if (!main_book.buckets[side]) {
      display_hooks.show_message(no_memory[side][0]);
      release_book(&main_book);
      return -1;
    }
  }
  for (int side = 0; side < 2; side++) {
    // One more than the count, because index 0 is kept free to mean no record.
    main_book.records[side] = new (std::nothrow) BOOK_RECORD[size_t(counts[side]) + 1]();
    if (!main_book.records[side]) {
      display_hooks.show_message(no_memory[side][1]);
      release_book(&main_book);
      return -1;
    }
  }
  // 5. The records, each to the next index of its side; a bucket points at its first record.
  for (size_t at = 0; at < bytes.size(); at += IMAGE_RECORD_BYTES) {
    const unsigned char* p = &bytes[at];
    int side = p[13];
    uint32_t i = uint32_t(++main_book.count[side]);
    BOOK_RECORD& r = main_book.records[side][i];
    r = {get32(p), get32(p + 4), get32(p + 8), p[12], p[13]};
    uint32_t& bucket = main_book.buckets[side][r.key_lo & BOOK_BUCKET_MASK];
    // Only the first record of a bucket sets it. If LITE records 1 and 2 fall in bucket 5 and
    // record 3 in bucket 9, buckets[0][5] is 1 and buckets[0][9] is 3.
    if (!bucket) bucket = i;
  }
  // Set only after a successful load, so a refused image leaves the old value.
  min_mbtot = get16(head + 4);
  stream_printf(log, "lite_cnt= %ld, dark_cnt= %ld, insg. %ld\n", long(counts[0]), long(counts[1]),
                long(counts[0]) + counts[1]);
  return 0;
}

BOOK_HIT find_book_record(const LOADED_BOOK& book, int side, uint32_t key_lo, uint32_t key_hi) {
  if (side < 0 || side > 1 || !book.records[side]) return {0, 0};
  uint32_t b = key_lo & BOOK_BUCKET_MASK;
  for (uint32_t i = book.buckets[side][b]; i && i <= uint32_t(book.count[side]); i++) {
    const BOOK_RECORD& r = book.records[side][i];
    // A record of another bucket means that this one is used up: with records 1 and 2 in bucket 5
    // and 3 in bucket 9, a search in bucket 5 stops at 3.
    if ((r.key_lo & BOOK_BUCKET_MASK) != b) break;
    if (r.key_lo == key_lo && r.key_hi == key_hi) return {r.count == BOOK_QUESTIONABLE ? -1 : r.count, int(r.lino)};
  }
  return {0, 0};
}
