/*
 * Leaves requests in shared flags: io_quit, io_new, io_remis and io_resign raise leave_game, and
 * the other values they set tell these endings apart.
 */
#include "commands/pending_commands.h"

#include <cstdio>

#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "base/run_flags.h"
#include "search/learn_file.h"
#include "search/search_limits.h"
#include "shared/game_state.h"
#include "shared/run_mode.h"
#include "uci/uci_link.h"

void io_quit() { leave_game = 1; }

void io_new() {
  new_game_request = 1;
  leave_game = 1;
  new_game_value = last_value;
  if (fritz_mode && !full_setup_pending) partie_nr--;
}

void io_go() {
  if (uci_mode) uci_go();
  go_moves = 1;
  // Swaps 0 and 1, so a second go returns the engine to its former colour.
  colcmp = 1 - colcmp;
  swre = 1;
}

void io_ignore() {}

void io_remis() {
  leave_game = 1;
  Partieende = GAME_RUNNING;
  last_value = 0;
  remis_agreed = 1;
}

void io_resign() {
  leave_game = 1;
  Partieende = OPPONENT_RESIGNS;
}

void io_ihistory() { init_history(); }
