// Keeps the position of a game that an engine plays over a pipe and judges its moves and its
// end, with the engine core's own move generator.
#pragma once

#include <string>
#include <vector>

class Referee {
 public:
  // Starts from a FEN; fails the test on a bad one.
  void start(const std::string& fen);
  // Plays a coordinate move ("e2e4", "e7e8q"); false when it is not legal here.
  bool play(const std::string& coords);
  std::vector<std::string> legal_moves() const;
  bool in_check() const;
  int side_to_move() const;  // 0 White, 1 Black
  // "mate" or "stalemate" when the side to move has no move, else "".
  std::string state() const;
  // A draw may be claimed here: stalemate, a position seen three times, fifty moves without
  // a capture or pawn move, or no pawn, rook or queen and at most two minor men a side.
  bool draw_claim_ok() const;
  int plies() const { return int(history_.size()) - 1; }

 private:
  std::vector<std::string> history_;  // position keys, one per ply
  int halfmoves_ = 0;
};
