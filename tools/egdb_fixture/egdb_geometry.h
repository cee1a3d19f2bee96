// Geometry of the endgame database files, computed from the board's symmetries: the index of
// a position in a table without pawn (eight symmetries) and with one pawn (file mirror).
// Squares here are numbered from a8: 0 = a8, 7 = h8, 8 = a7, ..., 63 = h1.
#pragma once

#include <cstdint>

namespace egdb_fixture {

constexpr int row_of(int s) { return s >> 3; }  // 0 = 8th rank
constexpr int col_of(int s) { return s & 7; }   // 0 = a-file
// The same square numbered from a1 (a1 = 0, h8 = 63) and back; the map is its own inverse.
constexpr int from_a1(int s) { return (7 - (s >> 3)) * 8 + (s & 7); }

constexpr uint64_t PAWNLESS_SIZE = uint64_t(462) << 18;  // entries of a table without pawn
constexpr uint64_t PAWN_SIZE = uint64_t(24) << 24;       // entries of a table with a pawn
constexpr int KING_PAIRS = 462;

// The square after symmetry t: bit 0 mirrors the files, bit 1 the ranks, bit 2 then
// exchanges rank and file (the reflection in the a8-h1 diagonal).
int apply_symmetry(int t, int s);
// Number of the king pair (White king in the triangle a8-d8-d5, Black king anywhere), counted
// over the allowed pairs in order; -1 when the pair is not allowed.
int king_pair_number(int wk, int bk);
// Index in a table without pawn of the five slot squares (wk, bk, s2, s3, s4; an absent man
// stands on wk's square); -1 when the kings cannot stand so.
int64_t pawnless_index(int wk, int bk, int s2, int s3, int s4);
// Index in a table with the pawn in slot 2 on s2 (ranks 2-7); -1 for a pawn on rank 1 or 8.
int64_t pawn_index(int wk, int bk, int s2, int s3, int s4);

}  // namespace egdb_fixture
