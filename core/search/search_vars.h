// Tunable variables and switches that the search reads (the evaluation's own are in eval_vars.h).
#pragma once

#include "eval/eval_vars.h"
#include "tables/bitbase_probe.h"  // the bitbase flags bbsearch ...

extern int window;    // aspiration window
extern int poswin;    // window of the lazy evaluation in the quiescence search
extern int maxzgz;    // longest time per move in seconds

extern int swnojmtk;  // razoring at the horizon
extern int swhistory; // history heuristic
extern int swquendrill;  // the hash probe marks a node whose upper bound came one ply short
extern int inter;     // polls may read input during a normal search
extern int swrfpv;    // rfpv: a new best line is lengthened from the hash table
extern int permbrain; // pb: the engine ponders while the opponent thinks
