/*
 * Loads positions and finds moves by comparing their coordinate texts.
 */
#include "notation_support.h"

#include <gtest/gtest.h>

#include "base/game_record.h"
#include "base/move_text.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "engine_test_support.h"

void setup_position(const std::string& fen) {
  setup_fen(fen);
  zugnr = 0;
  jntk = 0;
}

MOVE legal_move(const std::string& coords) {
  // Regenerating the list on each call keeps it in step with the board.
  gen_game_moves();
  // Entries are read from index 1.
  for (int i = 1; i < zugliste_len; i++) {
    char text[6];
    coord_text(zugliste[i], text);
    if (coords == text) return zugliste[i];
  }
  return 0;
}
