// Square geometry for the pawn-endgame solver: a1 = 0, b1 = 1, ..., h8 = 63.
#pragma once

#include <cstdint>

namespace bitbase {

constexpr int file_of(int s) { return s & 7; }
constexpr int rank_of(int s) { return s >> 3; }
constexpr uint64_t bit(int s) { return uint64_t{1} << s; }

constexpr int distance(int a, int b) {
  int df = file_of(a) - file_of(b), dr = rank_of(a) - rank_of(b);
  if (df < 0) df = -df;
  if (dr < 0) dr = -dr;
  return df > dr ? df : dr;
}
// Also true for a == b: a king may stand on neither square.
constexpr bool touching(int a, int b) { return distance(a, b) <= 1; }

// A White pawn on p attacks s / a Black pawn on q attacks s.
constexpr bool white_pawn_hits(int p, int s) {
  return rank_of(s) == rank_of(p) + 1 && distance(p, s) == 1 && file_of(s) != file_of(p);
}
constexpr bool black_pawn_hits(int q, int s) {
  return rank_of(s) == rank_of(q) - 1 && distance(q, s) == 1 && file_of(s) != file_of(q);
}

// Record number of a pawn on files a-d, ranks 2-7.
constexpr int kpk_index(int p) { return 4 * (rank_of(p) - 1) + file_of(p); }
constexpr int square_of_index(int i) { return 8 * (i / 4 + 1) + i % 4; }

// The squares a king on s steps to.
struct KingSteps {
  int count = 0;
  int to[8] = {};
};

inline const KingSteps& king_steps(int s) {
  static const auto table = [] {
    struct Table {
      KingSteps at[64];
    } t;
    for (int from = 0; from < 64; from++)
      for (int to = 0; to < 64; to++)
        if (distance(from, to) == 1) t.at[from].to[t.at[from].count++] = to;
    return t;
  }();
  return table.at[s];
}

}  // namespace bitbase
