// Points where an edition's extras attach to the shared front end. Every slot starts as an
// operation that does nothing (or says "not mine"); the older console edition fills them.
#pragma once

#include <cstdio>

#include "base/types.h"

struct VARIABLE_ENTRY;

struct EDITION_HOOKS {
  // A line in place of the next line of standard input (at most size - 1 characters, no line
  // end); false: read standard input.
  bool (*read_line)(char* out, int size);
  // The key-line editor's work (also for the console's ponder search) in place of reading keys:
  // 1 line ended, 0 not yet; -1 not mine.
  int (*edit_keyline)();
  // A game was set up and is about to start.
  void (*game_start)();
  // A decided game would stay open for input: true leaves it at once.
  bool (*leave_decided_game)();
  // The game is being left (before its summary and log are closed).
  void (*game_left)();
  // true: no "noch eine Partie" question; the program ends unless a new game was requested.
  bool (*no_game_question)();
  // The engine's move was played on the board and stored in the record.
  void (*after_engine_move)(MOVE move);
  // The engine went over its time in a game with a time control.
  void (*time_overstep)();
  // The end of the one-time process set-up, and the farewell.
  void (*init_env_extras)();
  void (*goodbye_extras)();
  // The engine's search (search_driver's search and what the edition does around it).
  int (*search)();
  // The root bitbase choice of a five-men position may be made before the search.
  bool (*bitbase_choice)();
  // The edition's step before the engine's search (book done): 1 plays *move with *score
  // without a search, 0 searches.
  int (*database_step)(MOVE* move, VALUE* score);
  // A new position was set up (position entry, editor, a line of the batch analysis).
  void (*new_position)();
  // hashsave (true) or hashload after the two dumps of the tables.
  void (*dumps)(bool save);
  // The edition's additions to the test-suite summary's header line and the listing's header.
  void (*summary_header)(FILE* f);
  void (*listing_header)(FILE* f);
};
extern EDITION_HOOKS edition_hooks;

// Notifications for a graphical board, all empty. The first group is called in every mode, the
// second would be called in graphics mode only, which nothing switches on.
struct GUI_HOOKS {
  int (*comment_prompt_hook)();  // before the "Kommentar: " prompt; the result is not used
  void (*can_forward_hook)();    // the record holds moves after the current position
  void (*at_end_hook)();         // the current position is the record's last
  void (*can_takeback_hook)();   // after a played move and after replaying forward
  void (*at_start_hook)();       // the current position is the game's start
  void (*before_engine_move_hook)();
  void (*after_engine_move_hook)();
  void (*book_list_hook)();      // before the book-move list is rebuilt
  void (*illegal_move_hook)(MOVE move);

  void (*engine_moved_hook)();
  void (*engine_thinking_hook)();
  void (*comment_done_hook)();
  void (*settings_hook)();
  void (*posedit_begin_hook)();
  void (*posedit_end_hook)();
  void (*promotion_prompt_hook)();
  void (*promotion_done_hook)();
  void (*solution_prompt_hook)();
  void (*solution_done_hook)();
  void (*level_prompt_hook)();
  void (*level_done_hook)();
  void (*players_hook)();
  void (*help_done_hook)();
  void (*help_topic_done_hook)();
  void (*redraw_hook)();
  int (*varlist_hook)(const VARIABLE_ENTRY* table, int last);
  void (*varlist_done_hook)();
};
extern GUI_HOOKS gui_hooks;

// Tells the record hooks where the current position stands in the game record: forward moves
// or the end, and the start.
void notify_record_position();

// Puts every slot of both tables back to its default.
void reset_edition_hooks();
