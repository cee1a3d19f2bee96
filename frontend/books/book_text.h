// The text book reader: book lines played on a board into a table of positions by side,
// which the image writer turns into the book image.
#pragma once

#include <cstdint>
#include <cstdio>

#include "books/opening_book.h"

constexpr int BOOK_BUCKETS = 16384;  // per side; a position's bucket is key_lo & BOOK_BUCKET_MASK
constexpr uint32_t BOOK_BUCKET_MASK = BOOK_BUCKETS - 1;
constexpr int BOOK_LINE_CHARS = 1022;  // longer lines are read in pieces of this size
constexpr uint8_t BOOK_QUESTIONABLE = 255;
constexpr uint8_t BOOK_COUNT_MAX = 254;
constexpr int16_t NO_MATERIAL = 32767;  // min_mbtot before any position was read

// One position of the text book while it is read.
struct BOOK_ENTRY {
  BOOK_ENTRY* next;  // null at the chain's end
  uint32_t key_lo;
  uint32_t key_hi;
  int32_t lino;   // physical line (from 1) in which the position first occurs
  uint8_t count;  // 1..254 book lines, 255 questionable, 0 questionable set back
};

extern BOOK_ENTRY** book_chains[2];          // bucket arrays by side to move, only while a text is read
extern char book_text_name[BOOK_NAME_SIZE];  // the text book being read, else the main book
extern int16_t min_mbtot;                    // smallest material of any book position
extern int lincount, moveno;
extern int book_inconsistencies, book_repairs, book_promotions;

// Reads one physical line of at most BOOK_LINE_CHARS characters (a longer one comes in pieces)
// with its line end; a carriage return before the line end is dropped. The length, -1 at the end.
int read_book_line(FILE* f, char (&line)[BOOK_LINE_CHARS + 2]);

// Creates the bucket arrays of both sides; false without memory.
bool alloc_book_chains();
// Releases the bucket arrays and whatever entries are still in them.
void release_book_chains();
// Appends a new entry with lino = lincount after last (null: the entry starts a chain);
// null without memory.
BOOK_ENTRY* add_ascii_entry(BOOK_ENTRY* last, uint32_t key_lo, uint32_t key_hi, uint8_t count);

// Reads the opened text book named book_text_name into the table, writes the image and
// releases the table; closes text. The log gets its error and progress lines. With repair,
// a corrected copy goes to "repair.bok". True when the image was written.
bool read_ascii_book(FILE* text, FILE* log, bool repair);
