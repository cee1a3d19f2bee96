// Square sets: bit n stands for square n. Loops take the lowest square first.
#pragma once

#include <cstdint>

using BITBOARD = uint64_t;

constexpr inline BITBOARD sq_bit(int s) { return BITBOARD(1) << s; }
inline int lowest_square(BITBOARD b) { return __builtin_ctzll(b); }
inline int pop_lowest(BITBOARD& b) {
  int s = __builtin_ctzll(b);
  b &= b - 1;
  return s;
}
inline int count_bits(BITBOARD b) { return __builtin_popcountll(b); }
inline bool more_than_one(BITBOARD b) { return (b & (b - 1)) != 0; }

// 7 minus the number of the highest (lowest) set bit of a byte; 8 for 0.
extern uint8_t top_bit[256];
extern uint8_t low_bit[256];
// Fills top_bit and low_bit.
void init_bit_tables();
// Takes the lowest square of set into *square; 0 when set is empty.
int pop_square(BITBOARD& set, int* square);
// Set bits of the two halves of a set.
int count_bits(uint32_t lo, uint32_t hi);
// The set shifted by n squares toward higher squares (n > 0) or by -n toward lower ones.
BITBOARD shift_bb(int n, BITBOARD in);
