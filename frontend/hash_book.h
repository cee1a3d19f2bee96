// The hash book: two files of sorted 12-byte position records, ".hbl" for White to move and
// ".hbd" for Black to move, searched on disk while the switch bzh is on.
#pragma once

#include <cstdint>

constexpr int HASHBOOK_ENTRY_BYTES = 12;  // key_lo, key_hi (32 bit), cec, 0xFF, value (16 bit signed)

// The on-change routine of the switch bzh: asks for the book and opens it, or closes it.
void hash_book_switch();
// The value of a position in the file of the side to move in it: 0 not found, a stored 0
// reads as 1, negative questionable.
int probe_hashbook(int side, uint32_t key_lo, uint32_t key_hi);
