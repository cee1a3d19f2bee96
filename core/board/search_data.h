// Per-ply arrays of the search and the search settings that make, the picker and the tree read.
// Every array has room for the plies 0 .. 48 and one more; mvi also for four plies below the root.
#pragma once

#include "base/bitboard.h"
#include "base/types.h"
#include "base/value_text.h"  // ZV and the mate scale

constexpr int PLY_ROOM_BELOW = 4;  // mvi[-1] .. mvi[-4] exist and name the empty move 0
constexpr int PLY_ARRAY = PLY_SLOTS + 1;
constexpr int MAX_PROBES = 8;

// Move-picker states.
enum SELECT_STATE : int {
  M0 = 0, M1 = 1, M1X, MFKIL1, MFKIL2, MNEU, MFRAND, MFCAPT, MQCAPT, MFRMS0, MFRMSC, MFRMSF, MFREDO, MFALL,
  MCPCHP, MEVCKS, MEVCK2, MQCHCK, MQCHK2, MREFUT, M2, MLAST
};

extern int mvi_store[PLY_ROOM_BELOW + PLY_ARRAY];
inline int* const mvi = mvi_store + PLY_ROOM_BELOW;  // index of the move being tried per ply
extern int srchm[PLY_ARRAY];      // move-picker state per ply
extern int nmoves[PLY_ARRAY];     // playable moves made per ply (nmoves[0]: root moves searched)
extern int alpha[PLY_ARRAY];      // window handed down by the parent
extern int beta[PLY_ARRAY];
extern int ubeta[PLY_ARRAY];      // upper limit handed to the children
extern int bestv[PLY_ARRAY];      // best value so far, the side to move's view
extern int bstmv[PLY_ARRAY];      // move-list index of the best move, -1 none
extern int research[PLY_ARRAY];   // the current move is re-searched with the full window
extern MOVE PV[PLY_ARRAY][PLY_ARRAY];  // best line from each ply
extern int PV_len[PLY_ARRAY];
extern MOVE killr[PLY_ARRAY], killr2[PLY_ARRAY];
extern uint32_t history[2][64][64];    // quiet cut moves by side, from and to
extern int histscore[2000];            // history score copied per move-list entry

// Marks of the transposition-table probe.
struct HASH_ENTRY;
extern HASH_ENTRY* hashslots[PLY_ARRAY][MAX_PROBES];  // slots examined; [p][0] null: not probed
extern int hashidx[PLY_ARRAY];   // slot that matched, -1 none
extern MOVE hashmv[PLY_ARRAY];   // the node's hash move
extern int movecap[PLY_ARRAY];   // 5: the node may be pruned after five moves
extern int smprand[PLY_ARRAY];   // take this node's moves in random order
extern int nullok;               // the null move is allowed at this node
extern int nonull;               // the null move is forbidden at this node

extern int iteration;            // iteration of the search (root depth)
extern int maxply;               // full-depth limit of the tree
extern int max_it;               // last iteration
extern int maxposval;            // largest positional score of this search
extern int inpb;                 // a ponder search runs
extern int smp_index;            // 0 in the main program, 1 in the worker
extern int smp_processes;        // search processes running

// Tunable settings read by the search.
extern int swcheckxt;  // extend repeated checks against a boxed king
extern int fchklv;     // quiescence check level after a check
extern int fdsplv;     // lowest quiescence check level for repeated checks
