// Both bitbases are least fixed points over win / not-win: a White-to-move position is won when
// some move reaches a won Black-to-move position; a Black-to-move position is won when Black is
// mated, or has moves and every one reaches a won White-to-move position. Pawns only move
// forward, so each pawn square is solved once everything with the pawn further up is final.
#include "pawn_endgames.h"

#include "bitbase_squares.h"

namespace bitbase {
namespace {

// Does a White rook (or queen) on from hit square to, with White's king on blocker?
// Black's king never blocks: it is the one moving, or the target.
bool slider_hits(int from, int to, bool queen, int blocker) {
  if (from == to) return false;
  int df = file_of(to) - file_of(from), dr = rank_of(to) - rank_of(from);
  bool line = df == 0 || dr == 0;
  bool diagonal = df == dr || df == -dr;
  if (!line && !(queen && diagonal)) return false;
  int step = (df > 0) - (df < 0) + 8 * ((dr > 0) - (dr < 0));
  for (int s = from + step; s != to; s += step)
    if (s == blocker) return false;
  return true;
}

// A queen or rook just promoted on piece, Black to move. King and queen (or rook) against
// king is won except when the piece is taken at once or Black is stalemated.
bool lone_king_loses(int wk, int piece, bool queen, int bk) {
  bool moves = false;
  for (int i = 0; i < king_steps(bk).count; i++) {
    int t = king_steps(bk).to[i];
    if (touching(t, wk)) continue;
    if (t == piece) return false;
    if (!slider_hits(piece, t, queen, wk)) moves = true;
  }
  return moves || slider_hits(piece, bk, queen, wk);
}

// Sets of Black king squares won for White, per pawn record and White king square.
using Layer = std::array<std::array<uint64_t, 64>, 24>;

struct Kpk {
  Layer white{};  // White to move
  Layer black{};  // Black to move

  bool white_wins(int p, int wk, int bk) const {
    const KingSteps& steps = king_steps(wk);
    for (int i = 0; i < steps.count; i++) {
      int t = steps.to[i];
      if (t != p && !touching(t, bk) && (black[kpk_index(p)][t] & bit(bk))) return true;
    }
    int f = p + 8;
    if (f == wk || f == bk) return false;
    // Bishops and knights never win alone.
    if (rank_of(f) == 7) return lone_king_loses(wk, f, true, bk) || lone_king_loses(wk, f, false, bk);
    if (black[kpk_index(f)][wk] & bit(bk)) return true;
    int f2 = f + 8;
    return rank_of(p) == 1 && f2 != wk && f2 != bk && (black[kpk_index(f2)][wk] & bit(bk));
  }

  bool black_loses(int p, int wk, int bk) const {
    bool moves = false;
    const KingSteps& steps = king_steps(bk);
    for (int i = 0; i < steps.count; i++) {
      int t = steps.to[i];
      if (touching(t, wk) || white_pawn_hits(p, t)) continue;
      if (t == p || !(white[kpk_index(p)][wk] & bit(t))) return false;
      moves = true;
    }
    return moves || white_pawn_hits(p, bk);
  }
};

bool kpk_legal(int p, int wk, int bk, bool white_to_move) {
  return wk != p && bk != p && !touching(wk, bk) && !(white_to_move && white_pawn_hits(p, bk));
}

// Iterates one pawn square's positions to their fixed point; step(wk, bk, white) tries to
// turn one position into a win and tells whether it did.
template <typename Step>
void settle(Step step) {
  for (bool changed = true; changed;) {
    changed = false;
    for (int side = 1; side >= 0; side--)
      for (int wk = 0; wk < 64; wk++)
        for (int bk = 0; bk < 64; bk++) changed |= step(wk, bk, side == 0);
  }
}

void solve_kpk(Kpk& kpk) {
  for (int i = 23; i >= 0; i--) {
    int p = square_of_index(i);
    settle([&](int wk, int bk, bool white) {
      uint64_t& set = (white ? kpk.white : kpk.black)[i][wk];
      if ((set & bit(bk)) || !kpk_legal(p, wk, bk, white)) return false;
      if (!(white ? kpk.white_wins(p, wk, bk) : kpk.black_loses(p, wk, bk))) return false;
      set |= bit(bk);
      return true;
    });
  }
}

// Blocked pawns: White's on p, Black's on p + 8. Neither pawn can move, so the only way out
// is a king taking a pawn. Black taking White's pawn never loses; White taking Black's leads
// to king and pawn against king with Black to move.
struct Blocked {
  const Kpk& kpk;
  Layer white{};
  Layer black{};

  bool white_wins(int p, int wk, int bk) const {
    int q = p + 8;
    const KingSteps& steps = king_steps(wk);
    for (int i = 0; i < steps.count; i++) {
      int t = steps.to[i];
      if (t == p || touching(t, bk) || black_pawn_hits(q, t)) continue;
      const Layer& next = t == q ? kpk.black : black;
      if (next[kpk_index(p)][t] & bit(bk)) return true;
    }
    return false;
  }

  bool black_loses(int p, int wk, int bk) const {
    int q = p + 8;
    bool moves = false;
    const KingSteps& steps = king_steps(bk);
    for (int i = 0; i < steps.count; i++) {
      int t = steps.to[i];
      if (t == q || touching(t, wk) || white_pawn_hits(p, t)) continue;
      if (t == p || !(white[kpk_index(p)][wk] & bit(t))) return false;
      moves = true;
    }
    return moves || white_pawn_hits(p, bk);
  }
};

bool blocked_legal(int p, int wk, int bk, bool white_to_move) {
  int q = p + 8;
  if (wk == p || wk == q || bk == p || bk == q || touching(wk, bk)) return false;
  return white_to_move ? !white_pawn_hits(p, bk) : !black_pawn_hits(q, wk);
}

void solve_blocked(Blocked& blocked) {
  for (int i = 0; i < 20; i++) {
    int p = square_of_index(i);
    settle([&](int wk, int bk, bool white) {
      uint64_t& set = (white ? blocked.white : blocked.black)[i][wk];
      if ((set & bit(bk)) || !blocked_legal(p, wk, bk, white)) return false;
      if (!(white ? blocked.white_wins(p, wk, bk) : blocked.black_loses(p, wk, bk))) return false;
      set |= bit(bk);
      return true;
    });
  }
}

}  // namespace

PawnBitbases solve_pawn_bitbases() {
  Kpk kpk;
  solve_kpk(kpk);
  Blocked blocked{kpk};
  solve_blocked(blocked);

  PawnBitbases out;
  for (int i = 0; i < 24; i++)
    for (int wk = 0; wk < 64; wk++) out.kpk[i * 64 + wk] = kpk.white[i][wk];
  for (int i = 0; i < 20; i++)
    for (int wk = 0; wk < 64; wk++) out.kpkp[i * 64 + wk] = blocked.white[i][wk];
  return out;
}

}  // namespace bitbase
