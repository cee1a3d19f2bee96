// Solver for the two small pawn bitbases: king and pawn against king, and king and pawn
// against king and pawn with the pawns blocking each other.
#pragma once

#include <array>
#include <cstdint>

namespace bitbase {

constexpr int kpk_records = 24 * 64;   // pawn on files a-d, ranks 2-7; White king
constexpr int kpkp_records = 20 * 64;  // White pawn on files a-d, ranks 2-6; White king

// Record kpk_index(pawn) * 64 + White king: the set of Black king squares for which the
// position with White to move is won for White. Illegal placements have no bit.
struct PawnBitbases {
  std::array<uint64_t, kpk_records> kpk{};
  std::array<uint64_t, kpkp_records> kpkp{};  // Black pawn on the square in front of White's
};

PawnBitbases solve_pawn_bitbases();

}  // namespace bitbase
