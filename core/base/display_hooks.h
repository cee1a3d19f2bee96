// The table of display operations through which the core and the front end show everything.
// Each program fills it at start; until then every slot does nothing.
#pragma once

#include "base/types.h"

struct EVAL_BREAKDOWN;

struct DISPLAY_HOOKS {
  void (*show_levels)();
  void (*show_message)(const char* text);
  void (*show_egdb)();  // the older edition's database values of the root moves
  void (*show_line)(const char* text, int n);
  void (*show_computer_clock)(int used_seconds);
  void (*show_thinking)();
  void (*show_iteration)(int depth, int mark);
  void (*show_currmove)(int move_index);
  void (*ring_bell)();
  void (*show_nodes)();
  void (*show_clocks)();
  void (*show_target_time)(int seconds);
  void (*show_search_clock)(long now);
  void (*position_changed)();
  void (*show_bestmove_time)(int seconds);
  void (*show_title)(const char* text);
  void (*show_book_moves)(const MOVE* moves, int count);
  void (*show_board)();
  void (*show_evaluation)(const EVAL_BREAKDOWN* breakdown);
  void (*show_keyline)();
  void (*show_prompt)(const char* text);
  void (*show_pv)(const MOVE* moves, int count);
  void (*show_my_move)(MOVE move);
  void (*show_human_clock)(int used_seconds);
  void (*show_move_pair)(int move_index);
  void (*clear_egdb)();  // blanks them
  void (*show_best_move)();
  void (*show_search_stats)(int cpu, int seconds, int nodes_per_second);
};

extern DISPLAY_HOOKS display_hooks;

// Fills every slot with an operation that does nothing.
void install_silent_display_hooks();
// Shows text as a message and writes it as one line to the main log.
void show_and_log_line(const char* text);
