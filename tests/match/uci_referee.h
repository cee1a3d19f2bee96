// A UCI engine (Debian's stockfish) as the referee of a game: it lists the legal moves
// ("go perft 1") and shows the position ("d") after the moves played from the start.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "process_driver.h"

struct REFEREE_VIEW {
  std::set<std::string> legal;  // the legal moves in coordinates
  bool in_check = false;
  int halfmove = 0;
  std::string placement;        // the FEN's first field
  std::string key;              // placement, side, castling, e.p.: equal keys are one position
};

// Reads lines until one begins with word (kept in *last); false at the end or the timeout.
bool expect_line(Child& c, const std::string& word, int timeout_ms, std::string* last = nullptr);
// "position startpos" with the moves, and its line end.
std::string startpos_line(const std::vector<std::string>& moves);
// The referee's view of the position after the moves; false when it did not answer.
bool referee_view(Child& referee, const std::vector<std::string>& moves, REFEREE_VIEW& out);
