// The test-suite summary as the game driver and the engine's move see it.
#pragma once

#include <cstdio>

constexpr int SUMMARY_LINE_SIZE = 132;  // summary_line stays below this

extern FILE* summary_file;  // none while no summary is open
extern int solve_time;                           // seconds the engine needed for the solution
extern char summary_line[SUMMARY_LINE_SIZE];      // the settings changed, for the header's "Modif." line

// Opens the summary and writes its header; none after "can't open %s".
FILE* open_summary();
// Keeps for the next position line the root moves that the last search searched (0 when the
// move came without a search), the legal ones, and the search's final root order.
void summary_keep_root_moves(int searched, int legal);
// The line of the position just played (the engine's move is last_game_move).
void summary_position_line();
// The totals when the game is left; closes the summary.
void summary_totals();
// Appends text to summary_line when the result stays below SUMMARY_LINE_SIZE characters.
void append_summary(const char* text);
// Closes a summary still open (the switch went off before its totals), without totals.
void drop_summary();
