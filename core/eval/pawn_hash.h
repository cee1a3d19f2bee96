// The pawn hash: the pawn-structure results per pawn constellation and side to move,
// private to the process.
#pragma once

#include <cstdint>

#include "base/bitboard.h"
#include "base/types.h"
#include "board/engine_tables.h"

struct PEHASH_ENTRY {
  BITBOARD A;         // White's holes; bit a1 marks a filled slot, bit h1 carries blocked8
  BITBOARD B;         // Black's holes
  BITBOARD U;         // both sides' weak pawns; a1-h1 byte White's, a8-h8 byte Black's passed files
  uint32_t lock;      // high word of the pawn key
  int16_t score;      // pawn-structure score
  uint16_t filebits;  // filestate, file a in bits 14-15 down to file h in bits 0-1
};
static_assert(sizeof(PEHASH_ENTRY) == 32, "PEHASH_ENTRY is a 32-byte record");

constexpr BITBOARD PHASH_FILLED = BITBOARD(1) << 0;    // a1: never a hole
constexpr BITBOARD PHASH_BLOCKED8 = BITBOARD(1) << 7;  // h1: never a White hole either

extern PEHASH_ENTRY* pawnhash;  // the table, null without one
extern int phashsize_idx;       // index into hashsizes of its size
extern int phash_preset;        // size index for the next PawnHashsize, -1 = ask
extern uint32_t phashmask;      // entries - 1
extern int phash_on;            // 1 while a table exists and EVALU8 uses it
extern long phash_tried, phash_found;
extern KEY_WORD pawn_key[PLY_SLOTS];  // pawn key of each ply, set by EVALU8
// Reads the answer to the size question at the console; installed by the front end.
extern int (*phash_ask)(const char* prompt);

// Chooses the size (preset or question), allocates the table; 1, or 0 without a table.
int PawnHashsize();
// Writes the entry of the current ply's pawn key, replacing whatever was there.
void store_pawnhash(uint16_t filebits, int16_t score, const BITBOARD sets[2], const BITBOARD side_sets[2]);
// The entry of the current ply's pawn key when it holds that key, else null; counts the probe.
const PEHASH_ENTRY* probe_pawnhash();
// Empties the table (its entries depend on the pawn weights and the root's advance tables).
void clear_pawnhash();
// Frees the table; pawn hashing is off afterwards.
void free_pawnhash();
// Writes the probe statistics line to the main log.
void pawnhash_stats();
