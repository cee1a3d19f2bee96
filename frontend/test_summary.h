// The test-suite summary as the game driver and the engine's move see it.
#pragma once

#include <cstdio>

constexpr int POSITION_LABEL_SIZE = 5;  // four characters and the end

extern FILE* summary_file;  // none while no summary is open
extern int position_number;
extern int position_points;                      // points the test position can give, 1 by default
extern char position_label[POSITION_LABEL_SIZE];  // four blanks until a label was taken
extern int solve_time;                           // seconds the engine needed for the solution

// Opens the summary and writes its header; none after "can't open %s".
FILE* open_summary();
// Keeps for the next position line the root moves that the last search searched (0 when the
// move came without a search), the legal ones, and the search's final root order.
void summary_keep_root_moves(int searched, int legal);
// The line of the position just played (the engine's move is last_game_move).
void summary_position_line();
// The totals when the game is left; closes the summary.
void summary_totals();
// Closes a summary still open (the switch went off before its totals), without totals.
void drop_summary();
