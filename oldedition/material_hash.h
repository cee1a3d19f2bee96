// The material hash: the classification of a node's material (its evaluator, MbVal and men
// byte) cached by its signature, and found again for the colour-swapped signature too.
#pragma once

#include <cstdint>
#include <cstdio>

// One entry, 16 bytes, the same in memory and in "mhash.dmp" (little-endian words):
//   evaluator  the evaluator as a fixed code: 0 empty, 1 EVALU8, 2 EVAL0, 3 eval_zero,
//              4 evsimple, 5 ELEFIN, 6 EVAKPKP, 7 ELEKPK, 8 ELEKPKP, 9 evalbp, 10 evalqp,
//              11 ELENGTBSH; other codes are refused
//   key        the MATBALKEY (White's half low, Black's high)
//   packed     MbVal shl 8 OR the men byte (White's pieces shl 4 OR Black's), signed
//   spare      bit 0: the colour-swapped signature must not take this entry
// "mhash.dmp": the size index and the entry count (signed 32 bits each), then the entries.
struct MHASH_ENTRY {
  uint32_t evaluator;
  uint32_t key;
  int32_t packed;
  uint32_t spare;
};
static_assert(sizeof(MHASH_ENTRY) == 16, "MHASH_ENTRY is 16 bytes");

constexpr int MHASH_MAX_INDEX = 10;
constexpr uint32_t MHASH_NO_TWIN = 1;
constexpr int MHASH_CODES = 12;  // evaluator codes 0..11

extern int mhash_on;        // the material hash is in use (a table exists)
extern int mhashsize_idx;   // size index of the table, -1 none
extern int mhash_preset;    // index MaterialHashsize takes without asking, -1 ask
extern long mhash_tried, mhash_found, mhash_swapped;

// Entries of the table (0 without one).
long mhash_entries();
// The slot of a signature (the colour-swapped signature has the same one).
uint32_t mhash_slot(uint32_t key);
// Entry i of the table (tests and the dump).
MHASH_ENTRY* mhash_entry(long i);

// Looks the current node's signature up; its packed value in *packed, or null.
const MHASH_ENTRY* probe_mhash(int* packed);
// Stores the current node's classification.
void store_mhash(int packed, int evaluator, uint32_t spare);
// Allocates the table of the preset (or asked) size; 1 on success.
int MaterialHashsize();
void free_mhash();
// Empties every entry (entry 0 keeps its all-ones key) and the counters, with the log line.
void clear_mhash();
void mhash_stats();
void dump_mhash(FILE* f);
void load_mhash(FILE* f);
// The command (m)aterial(hash)ing an/ab.
void mhash();

// Puts the material hash in front of the material classification and into the hash sizing.
void attach_material_hash();
