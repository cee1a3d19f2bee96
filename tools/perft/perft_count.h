// Counting the legal move paths through the engine's own generators and make.
#pragma once

#include <cstdint>
#include <string>

#include "base/types.h"

struct PERFT_COUNTS {
  uint64_t nodes = 0, captures = 0, en_passant = 0, castles = 0, promotions = 0, checks = 0;
};

struct PERFT_CHECKS {
  bool board = false;     // the search board equals a fresh set-up after every make and unmake
  bool evasions = false;  // in check, the legal evasions equal the legal moves
};

// Sets up the engine tables once.
void perft_init();
// Sets up the search board from a FEN; false with a reason when it is no position.
bool perft_setup(const char* fen, std::string& error);
// Counts the leaves at depth below the current search board; failure is the first broken check.
PERFT_COUNTS perft(int depth, const PERFT_CHECKS& checks, std::string& failure);
// Root moves with their leaf counts, in generation order.
struct PERFT_DIVIDE {
  MOVE move;
  uint64_t nodes;
};
int perft_divide(int depth, PERFT_DIVIDE* out, int max);
