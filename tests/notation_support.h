// Helpers for the notation, position-text and draw tests.
#pragma once

#include <string>

#include "base/types.h"

// Sets board and the search board from a FEN with zugnr 0; fails the test on a bad FEN.
void setup_position(const std::string& fen);
// The zugliste entry with these coordinates ("e2e4", "e7e8q"), or 0; gen_game_moves first.
MOVE legal_move(const std::string& coords);
