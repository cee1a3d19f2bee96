// What the console's display slots share: the screen's places, the clock and node figures,
// and the installers of each group of slots.
#pragma once

#include "base/display_hooks.h"

// Places of the screen (column, row), counted from 0 at the top left.
constexpr int SCREEN_COLUMNS = 80;
constexpr int PROMPT_COLUMN = 5, PROMPT_ROW = 13;
constexpr int MESSAGE_ROW = 14;
constexpr int MY_MOVE_ROW = 15;
constexpr int STATS_ROW = 16;
constexpr int PV_ROW = 17;          // rows 17 to 19: the principal variation or the evaluation
constexpr int SEARCH_LINE_ROW = 20; // rows 20 and 21: the search lines of both processes

// The engine's clock from used seconds (counting down from max_time when the period holds
// all moves) at (60,9), and now - move_start at (60,10).
void draw_engine_clock(int used, long now);
// The opponent's clock from used seconds at (48,9), and now - opp_move_start at (48,10);
// a negative used (clock not started) shows 0 for both.
void draw_opponent_clock(int used, long now);
// The opponent's running clock, drawn when its seconds changed since the last time.
void show_opponent_clock_if_changed();
// With switch s the node count at (40,2); then the engine's clock as it runs at now.
void refresh_search_figures(long now);
// The node count "%7ld Stellungen" at (40,2).
void draw_node_count();

void install_board_slots(DISPLAY_HOOKS& h);
void install_clock_slots(DISPLAY_HOOKS& h);
void install_search_slots(DISPLAY_HOOKS& h);
void install_eval_slots(DISPLAY_HOOKS& h);
