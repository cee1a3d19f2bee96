// The 16-byte record of the transposition table, which the per-ply probe marks point into.
#pragma once

#include <cstdint>

struct HASH_ENTRY {
  uint32_t lock1;  // key high word XOR move
  uint32_t move;   // best or refuting move, 0 none
  uint16_t lock2;  // (key low word >> 16) XOR value
  int16_t value;   // mate values stored independent of the ply
  uint8_t age;     // hashage of the search that stored it, 0 never filled
  int8_t depth;    // remaining depth; 48 bitbase, 49 tablebase result
  uint8_t flags;   // bits 0-1 bound (0 exact, 1 upper, 2 lower), bits 2-7 castling rights
  uint8_t ep;      // en-passant square, 0 none
};
static_assert(sizeof(HASH_ENTRY) == 16, "HASH_ENTRY is a 16-byte record");

enum : int { BOUND_EXACT = 0, BOUND_UPPER = 1, BOUND_LOWER = 2 };
