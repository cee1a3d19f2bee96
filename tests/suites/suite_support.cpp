/*
 * Puts the engine's globals into a known state for in-process tests: set_game runs suite_init,
 * then loads a position into board, which board_epd reads back as text.
 */
#include "suite_support.h"

#include <gtest/gtest.h>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/run_flags.h"
#include "board/board.h"
#include "board/draw_tests.h"
#include "board/search_data.h"
#include "engine_test_support.h"
#include "notation/fen_epd.h"
#include "notation/target_moves.h"
#include "shared/game_state.h"
#include "shared/run_mode.h"

InTempDir::InTempDir() : saved_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.path); }

// The body runs before dir_ is destroyed, so the process has left the directory by then.
InTempDir::~InTempDir() { std::filesystem::current_path(saved_); }

void suite_init() {
  engine_init();
  install_silent_display_hooks();
  protocol_mode = uci_mode = fritz_mode = 0;
  cmd_input = stdin;
  cur_move_record = current_move_record;
}

std::string board_epd() {
  char text[FEN_TEXT_SIZE];
  pos_to_epd(board, text);
  return text;
}

void set_game(const std::string& fen) {
  suite_init();
  BOARD b;
  // A text that fails to parse ends only this function, before board is assigned; the calling test
  // runs on.
  ASSERT_TRUE(epdfen_to_pos(fen.c_str(), &b)) << fen;
  board = b;
  seeked_movcnt = 0;
  target_avoid = 0;
  zugnr = 0;
  init_location(1);
  zugnr = 1;
  jntk = 0;
  game_boards[0] = board;
  game_end = 1;
  init_db();
}
