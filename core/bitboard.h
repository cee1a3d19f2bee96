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
