// Points where an edition's extras attach to the shared front end. Every slot starts as an
// operation that does nothing (or says "not mine"); the older console edition fills them.
#pragma once

#include "base/types.h"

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
};
extern EDITION_HOOKS edition_hooks;

// The game record's notifications for a graphical board.
struct RECORD_HOOKS {
  void (*can_forward_hook)();  // the record holds moves after the current position
  void (*at_end_hook)();       // the current position is the record's last
  void (*at_start_hook)();     // the current position is the game's start
};
extern RECORD_HOOKS record_hooks;

// Puts every slot of both tables back to its default.
void reset_edition_hooks();
