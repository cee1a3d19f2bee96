#include "egdb_solver.h"

#include "bitbase_squares.h"

namespace egdb_fixture {

namespace {

using bitbase::distance;
using bitbase::file_of;
using bitbase::king_steps;
using bitbase::rank_of;
using bitbase::touching;

constexpr int POSITIONS = 64 * 64 * 64;
constexpr int NONE = -1;

int pos_index(int wk, int bk, int man) { return wk * 4096 + bk * 64 + man; }

// A queen or rook on from attacks to; only the king on block stops its lines.
bool slider_hits(Piece p, int from, int to, int block) {
  if (from == to) return false;
  int df = file_of(to) - file_of(from), dr = rank_of(to) - rank_of(from);
  bool straight = df == 0 || dr == 0;
  bool diagonal = df == dr || df == -dr;
  if (!(straight || (p == Piece::QUEEN && diagonal))) return false;
  int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
  for (int s = from + sf + 8 * sr; s != to; s += sf + 8 * sr)
    if (s == block) return false;
  return true;
}

// The White man on man attacks s (the White king on wk blocks lines).
bool man_hits(Piece p, int man, int s, int wk) {
  if (p == Piece::PAWN) return bitbase::white_pawn_hits(man, s);
  return slider_hits(p, man, s, wk);
}

bool placement_ok(Piece p, int wk, int bk, int man) {
  if (wk == bk || wk == man || bk == man || touching(wk, bk)) return false;
  return p != Piece::PAWN || (rank_of(man) >= 1 && rank_of(man) <= 6);
}

class Solver {
 public:
  Solver(Piece p, const SolvedEndgames* done) : piece_(p), done_(done), black_(POSITIONS, NONE), white_(POSITIONS, NONE) {}

  LossTable run() {
    // Black mated now.
    for (int i = 0; i < POSITIONS; i++) {
      int wk = i / 4096, bk = i / 64 % 64, man = i % 64;
      if (placement_ok(piece_, wk, bk, man) && black_in_check(wk, bk, man) && !black_has_move(wk, bk, man))
        black_[i] = 0;
    }
    for (int n = 1;; n++) {
      bool changed = false;
      for (int i = 0; i < POSITIONS; i++)
        if (white_[i] == NONE && white_mates_after(i, n)) white_[i] = int16_t(n), changed = true;
      for (int i = 0; i < POSITIONS; i++)
        if (black_[i] == NONE && black_lost_within(i)) black_[i] = int16_t(n), changed = true;
      if (!changed) break;
    }
    return LossTable{black_};
  }

 private:
  bool black_in_check(int wk, int bk, int man) const { return man_hits(piece_, man, bk, wk); }

  // The squares the Black king may step to (a capture of the man included).
  template <typename F>
  void for_black_moves(int wk, int bk, int man, F f) const {
    const bitbase::KingSteps& st = king_steps(bk);
    for (int i = 0; i < st.count; i++) {
      int to = st.to[i];
      if (touching(to, wk)) continue;
      if (to == man) {
        f(to, true);
        continue;
      }
      if (man_hits(piece_, man, to, wk)) continue;
      f(to, false);
    }
  }

  bool black_has_move(int wk, int bk, int man) const {
    bool any = false;
    for_black_moves(wk, bk, man, [&](int, bool) { any = true; });
    return any;
  }

  // Black to move at i: legal, not mated, and every move reaches a White win already found.
  bool black_lost_within(int i) const {
    int wk = i / 4096, bk = i / 64 % 64, man = i % 64;
    if (!placement_ok(piece_, wk, bk, man)) return false;
    bool any = false, all_won = true;
    for_black_moves(wk, bk, man, [&](int to, bool capture) {
      any = true;
      if (capture || white_[pos_index(wk, to, man)] == NONE) all_won = false;
    });
    return any && all_won;
  }

  // Loss of the Black-to-move position after a White move, NONE when not lost.
  int black_after(int wk, int bk, int man) const {
    if (!placement_ok(piece_, wk, bk, man)) return NONE;
    return black_[pos_index(wk, bk, man)];
  }

  // White to move at i mates in n: some move reaches a Black loss of n - 1 moves.
  bool white_mates_after(int i, int n) const {
    int wk = i / 4096, bk = i / 64 % 64, man = i % 64;
    if (!placement_ok(piece_, wk, bk, man) || black_in_check(wk, bk, man)) return false;
    int want = n - 1;
    const bitbase::KingSteps& st = king_steps(wk);
    for (int k = 0; k < st.count; k++) {
      int to = st.to[k];
      if (to != man && !touching(to, bk) && black_after(to, bk, man) == want) return true;
    }
    if (piece_ == Piece::PAWN) {
      int ahead = man + 8;
      if (ahead == wk || ahead == bk) return false;
      if (rank_of(ahead) == 7) {
        // Promotion: a queen or a rook continues in its own endgame; bishop and knight draw.
        return done_->kqk.at(wk, bk, ahead) == want || done_->krk.at(wk, bk, ahead) == want;
      }
      if (black_after(wk, bk, ahead) == want) return true;
      int two = man + 16;
      return rank_of(man) == 1 && two != wk && two != bk && black_after(wk, bk, two) == want;
    }
    static const int dirs[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    int ndirs = piece_ == Piece::QUEEN ? 8 : 4;
    for (int d = 0; d < ndirs; d++) {
      int f = file_of(man), r = rank_of(man);
      for (;;) {
        f += dirs[d][0];
        r += dirs[d][1];
        if (f < 0 || f > 7 || r < 0 || r > 7) break;
        int to = r * 8 + f;
        if (to == wk || to == bk) break;
        if (black_after(wk, bk, to) == want) return true;
      }
    }
    return false;
  }

  Piece piece_;
  const SolvedEndgames* done_;
  std::vector<int16_t> black_, white_;
};

}  // namespace

SolvedEndgames solve_endgames() {
  SolvedEndgames s;
  s.kqk = Solver(Piece::QUEEN, nullptr).run();
  s.krk = Solver(Piece::ROOK, nullptr).run();
  s.kpk = Solver(Piece::PAWN, &s).run();
  return s;
}

}  // namespace egdb_fixture
