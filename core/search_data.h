// Per-ply arrays of the search and the search settings that make and the generators read.
#pragma once

#include "types.h"

constexpr int PLY_ROOM_BELOW = 4;  // mvi[-1] .. mvi[-4] exist and name the empty move 0

// Move-picker states that make sets for a new ply.
constexpr int M1 = 1;   // normal node
constexpr int M2 = 20;  // the side to move is in check

extern int mvi_store[PLY_ROOM_BELOW + PLY_SLOTS + 1];
inline int* const mvi = mvi_store + PLY_ROOM_BELOW;  // index of the move being tried per ply
extern int srchm[PLY_SLOTS + 1];        // move-picker state per ply
extern int legal_count[PLY_SLOTS + 1];  // playable moves made per ply
extern int bestv[PLY_SLOTS + 1];        // best value found so far per ply
extern int beta[PLY_SLOTS + 1];         // upper bound of the window per ply
extern int hash_value[PLY_SLOTS + 1];   // value of the hash entry found at the ply
extern int hash_found[PLY_SLOTS + 1];   // the probe found an entry at the ply
extern int iteration;                   // iteration of the search (root depth)

// Tunable settings read by make.
extern int swcheckxt;  // extend repeated checks against a boxed king
extern int fchklv;     // quiescence check level after a check
extern int fdsplv;     // lowest quiescence check level for repeated checks
