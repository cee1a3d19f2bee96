/*
 * Maps positions of two kings and three further men to table indexes. Without pawns, the eight
 * board symmetries bring the White king into a ten-square triangle and the two kings share one
 * pair number; with a pawn on s2, the board is at most mirrored left to right. Both index
 * functions return -1 for placements they do not number.
 */
#include "egdb_geometry.h"

#include <utility>

namespace egdb_fixture {

namespace {

constexpr int distance(int a, int b) {
  int dr = row_of(a) - row_of(b), dc = col_of(a) - col_of(b);
  if (dr < 0) dr = -dr;
  if (dc < 0) dc = -dc;
  return dr > dc ? dr : dc;
}
constexpr bool on_diagonal(int s) { return row_of(s) == col_of(s); }
constexpr bool above_diagonal(int s) { return col_of(s) > row_of(s); }
constexpr bool in_triangle(int s) { return row_of(s) <= 3 && col_of(s) <= 3 && col_of(s) >= row_of(s); }

// The triangle's squares in their numbering order: a8 b8 c8 d8 b7 c7 d7 c6 d6 d5.
constexpr int triangle_squares[10] = {0, 1, 2, 3, 9, 10, 11, 18, 19, 27};

struct PairTable {
  int number[10][64];
};

PairTable count_pairs() {
  PairTable t{};
  int n = 0;
  for (int k = 0; k < 10; k++)
    for (int b = 0; b < 64; b++) {
      int w = triangle_squares[k];
      // With the White king on the diagonal, a reflection can still bring the Black king onto or
      // above it, so squares below get no number. This leaves pairs 0 to 461; a8 with c8 is 0.
      bool allowed = distance(w, b) > 1 && (!on_diagonal(w) || col_of(b) >= row_of(b));
      t.number[k][b] = allowed ? n++ : -1;
    }
  return t;
}

const PairTable& pairs() {
  static const PairTable t = count_pairs();
  return t;
}

int triangle_number(int s) {
  for (int k = 0; k < 10; k++)
    if (triangle_squares[k] == s) return k;
  return -1;
}

}  // namespace

int apply_symmetry(int t, int s) {
  int r = row_of(s), c = col_of(s);
  if (t & 1) c = 7 - c;
  if (t & 2) r = 7 - r;
  // The swap must follow the flips: t = 5 takes square 1 to 6, then to 48.
  if (t & 4) std::swap(r, c);
  return r * 8 + c;
}

int king_pair_number(int wk, int bk) {
  int k = triangle_number(wk);
  return k < 0 ? -1 : pairs().number[k][bk];
}

int64_t pawnless_index(int wk, int bk, int s2, int s3, int s4) {
  // The symmetries that bring the White king into the triangle: one, or two when it lands on
  // the diagonal; then the first man off the diagonal must end above it.
  int chosen = -1;
  const int men[4] = {bk, s2, s3, s4};
  for (int t = 0; t < 8 && chosen < 0; t++) {
    if (!in_triangle(apply_symmetry(t, wk))) continue;
    if (!on_diagonal(apply_symmetry(t, wk))) {
      chosen = t;
      break;
    }
    // Men on the diagonal stay put under reflection, so the first one off it decides. With kings
    // on a8 and a6, t = 0 leaves a6 below and is passed over; t = 4 turns it into c8.
    for (int m : men) {
      int x = apply_symmetry(t, m);
      if (on_diagonal(x)) continue;
      if (above_diagonal(x)) chosen = t;
      break;
    }
    bool all_on_diagonal = true;
    for (int m : men) all_on_diagonal = all_on_diagonal && on_diagonal(apply_symmetry(t, m));
    if (all_on_diagonal) chosen = t;
  }
  if (chosen < 0) return -1;
  int pair = king_pair_number(apply_symmetry(chosen, wk), apply_symmetry(chosen, bk));
  if (pair < 0) return -1;
  return (int64_t(pair) << 18) | (apply_symmetry(chosen, s2) << 12) | (apply_symmetry(chosen, s3) << 6) |
         apply_symmetry(chosen, s4);
}

int64_t pawn_index(int wk, int bk, int s2, int s3, int s4) {
  if (col_of(s2) >= 4) {
    wk = apply_symmetry(1, wk);
    bk = apply_symmetry(1, bk);
    s2 = apply_symmetry(1, s2);
    s3 = apply_symmetry(1, s3);
    s4 = apply_symmetry(1, s4);
  }
  int r = row_of(s2), f = col_of(s2);
  if (r < 1 || r > 6) return -1;
  // A pawn on e2 is mirrored to d2 and gives 6 * 3 + 6 - 1 = 23, the highest pawn number.
  return (int64_t(6 * f + r - 1) << 24) | (wk << 18) | (bk << 12) | (s3 << 6) | s4;
}

}  // namespace egdb_fixture
