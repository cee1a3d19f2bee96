// The hash book: two files of sorted 12-byte position records, ".hbl" for White to move and
// ".hbd" for Black to move, searched on disk while the switch bzh is on.
#pragma once

#include <cstdint>

constexpr int HASHBOOK_ENTRY_BYTES = 12;  // key_lo, key_hi (32 bit), cec, 0xFF, value (16 bit signed)

// One record of a hash-book file, as the builder holds it; on disk little-endian, field by field.
struct HASHBOOK_ENTRY {
  uint32_t key_lo;
  uint32_t key_hi;
  uint8_t cec;     // en-passant file (7 for none) | castling rights << 4
  uint8_t filler;  // 0xFF
  int16_t value;   // PGN books: sum of the results for the mover; foreign books: the weight
};
static_assert(sizeof(HASHBOOK_ENTRY) == HASHBOOK_ENTRY_BYTES, "a hash-book record is 12 bytes");

// The on-change routine of the switch bzh: asks for the book and opens it, or closes it.
void hash_book_switch();
// The value of a position in the file of the side to move in it: 0 not found, a stored 0
// reads as 1, negative questionable.
int probe_hashbook(int side, uint32_t key_lo, uint32_t key_hi);
