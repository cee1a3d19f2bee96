// Retrograde solver for the three-men endgames the test databases hold: king and queen,
// king and rook, king and pawn against the lone king (the pawn promoting into the first two).
// Squares are numbered from a1 (a1 = 0, h8 = 63).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace egdb_fixture {

enum class Piece { QUEEN, ROOK, PAWN };

// For each placement (White king, Black king, White man), Black to move: the number of Black
// moves until Black is mated (0: mated now), or -1 when the position is not lost for Black or
// is no legal position.
struct LossTable {
  std::vector<int16_t> moves;  // index wk * 4096 + bk * 64 + man
  int at(int wk, int bk, int man) const { return moves[size_t(wk) * 4096 + size_t(bk) * 64 + size_t(man)]; }
};

struct SolvedEndgames {
  LossTable kqk, krk, kpk;
  const LossTable& of(Piece p) const { return p == Piece::QUEEN ? kqk : p == Piece::ROOK ? krk : kpk; }
};

SolvedEndgames solve_endgames();

}  // namespace egdb_fixture
