// The search driver: root list, iterative deepening with aspiration, time use and the result.
#pragma once

#include "base/types.h"

constexpr int LIST_SIZE = 256;

extern int restrict_list[LIST_SIZE];  // only these root moves may be played (count in restrict_count)
extern int restrict_count;
extern int avoid_list[LIST_SIZE];     // root moves not to play
extern int avoid_count;
extern int mvtot;                     // legal root moves
extern int nonlosing;                 // root moves without the lost mark
extern int displayed_depth;           // depth shown in the progress lines
extern int smooth_value;
extern int fail_high_flag, fail_low_flag, easy_move;
extern int new_best_in_iteration;     // a new best root move came in the current iteration
extern int last_iteration_value;      // bestv[0] of the last finished iteration
extern long last_rate;                // nodes per second
extern long average_rate;
extern int search_start;              // calendar seconds
extern uint32_t search_start_cs;      // centiseconds
extern int fresh_search;              // clear: resume the interrupted search

// Searches the current search board; the index of the best root move, 0 none, -1 aborted.
int search();
void sort_root_moves(int* values, int* moves, int count);
void new_best_move(int unused);
void raise_root_move(int index);
void REFRESH_PV(int ply);
void prepare_root_eval();
// Time passed since the search began, in the unit of the mode (seconds, or cs in a protocol).
int elapsed_time();
// Unmakes every move back to the root.
void unwind_to_root();
