/*
 * Keeps one process-wide table of pawn evaluations, indexed by the low word of the current ply's
 * pawn key and checked against the high word. PawnHashsize must have succeeded before a store or
 * probe, since neither tests for a null table. A store overwrites its slot, so of two keys that
 * share a slot the later one stays.
 */
#include "eval/pawn_hash.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "board/board.h"

PEHASH_ENTRY* pawnhash;
int phashsize_idx = -1;
int phash_preset = -1;
uint32_t phashmask;
int phash_on;
long phash_tried, phash_found;
KEY_WORD pawn_key[PLY_SLOTS];
int (*phash_ask)(const char* prompt);

int PawnHashsize() {
  // 1. The size index.
  int i = phash_preset;
  // A preset outside 0 to 17 leads to the question, repeated until the answer is in range; without
  // a phash_ask hook the size becomes index 0.
  while (i < 0 || i > 17) {
    if (!phash_ask) {
      i = 0;
      break;
    }
    i = phash_ask("PawnHashsize (0: 4K, 1: 8K, 2: 16K, 3: 32K) : ");
  }
  if (logfile) std::fprintf(logfile, "Desired PHashSize : %d = %ld\n", i, long(hashsizes[i]));
  // 2. Allocation, halving on shortage.
  free_pawnhash();
  int wanted = i;
  for (;;) {
    pawnhash = static_cast<PEHASH_ENTRY*>(std::calloc(hashsizes[i], sizeof(PEHASH_ENTRY)));
    if (pawnhash || i == 0) break;
    i--;
  }
  // 3. Report a reduction.
  if (i != wanted || !pawnhash) {
    char text[48];
    std::snprintf(text, sizeof text, "PHashsize reduced to %d\n", i);
    if (logfile) std::fputs(text, logfile);
    display_hooks.show_message(text);
  }
  // phash_on is still 0 here from free_pawnhash, so pawn hashing stays off after a failure.
  if (!pawnhash) return 0;
  // 4.
  phashsize_idx = i;
  // Works as an index mask because the entry count is a power of two: 4096 entries would give
  // 0xFFF.
  phashmask = hashsizes[i] - 1;
  if (logfile) std::fprintf(logfile, "PawnHashsize := %ld\n", long(hashsizes[i]));
  phash_tried = phash_found = 0;
  phash_on = 1;
  return 1;
}

void store_pawnhash(uint16_t filebits, int16_t score, const BITBOARD sets[2], const BITBOARD side_sets[2]) {
  const KEY_WORD& k = pawn_key[jntk];
  PEHASH_ENTRY& e = pawnhash[k.lo & phashmask];
  e.lock = k.hi;
  e.A = sets[0] | PHASH_FILLED;
  e.B = sets[1];
  e.U = side_sets[0] | side_sets[1];
  e.score = score;
  e.filebits = filebits;
}

const PEHASH_ENTRY* probe_pawnhash() {
  phash_tried++;
  const KEY_WORD& k = pawn_key[jntk];
  const PEHASH_ENTRY& e = pawnhash[k.lo & phashmask];
  // A zeroed slot has lock 0 and would match a key whose high word is 0, so the filled bit is
  // required too.
  if (e.lock != k.hi || !(e.A & PHASH_FILLED)) return nullptr;
  phash_found++;
  return &e;
}

void clear_pawnhash() {
  if (pawnhash && phashsize_idx >= 0) std::memset(pawnhash, 0, hashsizes[phashsize_idx] * sizeof(PEHASH_ENTRY));
}

void free_pawnhash() {
  std::free(pawnhash);
  pawnhash = nullptr;
  phash_on = 0;
}

void pawnhash_stats() {
  if (phash_tried == 0) phash_tried = 1;
  if (!logfile) return;
  unsigned long percent = phash_tried >= 100 ? phash_found / (phash_tried / 100) : phash_found * 100 / phash_tried;
  std::fprintf(logfile, "PAWNHASH Hashsize %ld eval. tried= %ld, eval. found= %ld, %3lu%%\n",
               long(pawnhash ? phashmask + 1 : 0), phash_tried, phash_found, percent);
  std::fputs("\n", logfile);
}
