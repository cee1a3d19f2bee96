/*
 * Byte tables and helpers for square sets; init_bit_tables must run before top_bit or low_bit is
 * read, since both start as zeros.
 */
#include "base/bitboard.h"

uint8_t top_bit[256];
uint8_t low_bit[256];

void init_bit_tables() {
  top_bit[0] = low_bit[0] = 8;
  for (int v = 1; v < 256; v++) {
    // For v = 6, clz gives 29, so top_bit is 7 - 2 = 5 and low_bit is 7 - 1 = 6.
    top_bit[v] = uint8_t(7 - (31 - __builtin_clz(unsigned(v))));
    low_bit[v] = uint8_t(7 - __builtin_ctz(unsigned(v)));
  }
}

int pop_square(BITBOARD& set, int* square) {
  if (!set) return 0;
  *square = pop_lowest(set);
  return 1;
}

int count_bits(uint32_t lo, uint32_t hi) { return __builtin_popcount(lo) + __builtin_popcount(hi); }

BITBOARD shift_bb(int n, BITBOARD in) { return n > 0 ? in << n : in >> -n; }
