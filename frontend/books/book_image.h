// The book image: the binary file that the text book is converted into, its writer and
// reader, and the loaded book with its record lookup.
#pragma once

#include <cstdint>
#include <cstdio>

#include "books/opening_book.h"

constexpr int IMAGE_NAME_SIZE = BOOK_NAME_SIZE + 8;
constexpr int IMAGE_HEADER_BYTES = 14;  // major, minor, min_mbtot (16 bit), LITE and DARK counts (32 bit)
constexpr int IMAGE_RECORD_BYTES = 16;  // key_lo, key_hi, lino (32 bit), count, side, 2 bytes padding
constexpr int CHAIN_LIMIT = 200;        // entries of one bucket and side from which the writer warns

// One position of a loaded book.
struct BOOK_RECORD {
  uint32_t key_lo;
  uint32_t key_hi;
  uint32_t lino;
  uint8_t count;
  uint8_t side;  // 0 LITE (White to move), 1 DARK
};

// A loaded book, per side: records from index 1 in file order, and for each bucket the index
// of its first record (0: empty).
struct LOADED_BOOK {
  BOOK_RECORD* records[2];
  uint32_t* buckets[2];
  int32_t count[2];
};

extern LOADED_BOOK main_book;                  // replaced by every read_binary_book
extern LOADED_BOOK tournament_book;            // "turnier.bin", consulted first
extern char book_image_file[IMAGE_NAME_SIZE];  // the image being written or read

// What find_book_record found: count 0 not in the book, -1 questionable, else 1..254.
struct BOOK_HIT {
  int count;
  int lino;
};

bool book_loaded(const LOADED_BOOK& book);
void release_book(LOADED_BOOK* book);
// Writes the table of the text reader as the image book_image_file and releases its entries.
// The image is written to a temporary file that replaces the old image only when complete;
// false when the old image stays.
bool write_binary_book();
// Reads the opened image into main_book and closes it; 0 on success, -1 when the image is
// older than the text book book_text_name (unless check_age is off: an image just written
// from it), of another major version, or damaged.
int read_binary_book(FILE* image, FILE* log, bool check_age = true);
// The record of a position in the table of side.
BOOK_HIT find_book_record(const LOADED_BOOK& book, int side, uint32_t key_lo, uint32_t key_hi);
