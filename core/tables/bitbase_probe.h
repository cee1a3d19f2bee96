// The five-men bitbases on disk, probed during the search: KRPKR and KQPKQ (eval5bits) and
// KPPKP (evalkppkp). One stream per file, opened at its first probe and kept for the process.
#pragma once

constexpr int BBPATH_SIZE = 1024;
constexpr long BB5_FILE_BYTES = 2097152;   // 64 x 64 x 64 records of 8 bytes
constexpr long KPPKP_BLOCK_BYTES = 40960;  // 64 x 64 x 10 bytes per distance of the two pawns

extern char bbpath[BBPATH_SIZE];     // bitbase directory, ending in a separator after init_env
extern int n_ktbkt, n_kdbkd, n_kppkp;  // bitbase files found of each kind
extern int bb5_ok;                   // KRPKR or KQPKQ bitbases present and allowed
extern int bbp_ok;                   // KPPKP bitbases present and allowed
// Root bitbase flags of the search: the engine has the single pawn (bbsearch1) or the two
// pawns (bbpsearch1); bbsearch, bbpsearch: the five men allow the bitbases at all plies.
extern int bbsearch, bbsearch1, bbpsearch, bbpsearch1;
extern long bb_probes, bb2_probes, bb_success;  // calls of eval5bits, of evalkppkp, records read

// KRPKR (queen 0) or KQPKQ (queen 1) with the single pawn's side not to move: 0 with the value
// (side to move's view) in *value, 1 no verdict, -1 no readable file.
int eval5bits(int queen, int* value);
// KPPKP with the two pawns' side not to move: 0 with the value in *value, -1 no readable file.
int evalkppkp(int* value);
// Closes every stream and forgets the failed opens, for another bitbase directory.
void reset_bitbase_streams();
