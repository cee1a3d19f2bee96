// kbkb.bit checked by its own small solver: the blocked positions' successors are the file itself
// and, after White's king takes the Black pawn, king and pawn against king from kbk.bit.
#include <gtest/gtest.h>

#include <bit>

#include "bitbase_files.h"

namespace {

using namespace bbtest;
using Layer = std::vector<uint64_t>;  // White to move, as in kbkb.bit

class BitbaseKpkp : public ::testing::Test {
 protected:
  void SetUp() override {
    kpk_ = read_records(KBK_BIT_FILE);
    kpkp_ = read_records(KBKB_BIT_FILE);
    ASSERT_EQ(kpk_.size(), 1536u);
    ASSERT_EQ(kpkp_.size(), 1280u);
  }

  // The values two plies up from a layer: won when some White move leaves Black only
  // replies into won positions of the layer (or White takes into a won king and pawn ending).
  Layer next(const Layer& white) const {
    Layer out(white.size(), 0);
    for (int p = 8; p < 48; p++)
      for (int wk = 0; wk < 64; wk++)
        for (int bk = 0; bk < 64; bk++)
          if (legal(p, wk, bk) && white_wins(white, p, wk, bk)) out[record(p, wk)] |= sq_bit(bk);
    return out;
  }

  // The first position where the file differs from what it should hold, or "".
  static std::string first_difference(const Layer& should, const Layer& file) {
    for (size_t r = 0; r < file.size(); r++)
      if (uint64_t diff = should[r] ^ file[r]) {
        int p = int(r / 64 / 4 + 1) * 8 + int(r / 64 % 4), wk = int(r % 64), bk = std::countr_zero(diff);
        return describe(wk, p, bk, p + 8) + (file[r] & sq_bit(bk) ? ": stored won" : ": stored not won");
      }
    return "";
  }

  Layer kpk_, kpkp_;

 private:
  static bool legal(int p, int wk, int bk) {
    if (p % 8 > 3) return false;
    uint64_t men = sq_bit(p) | sq_bit(p + 8);
    return !(men & (sq_bit(wk) | sq_bit(bk))) && !(king_area(wk) & sq_bit(bk)) && wk != bk &&
           !(white_pawn_area(p) & sq_bit(bk));
  }

  // Black to move, its king's squares to; won for White when every move lands in won and
  // none takes White's pawn; without a move, won only when Black is mated.
  template <typename Won>
  static bool black_loses(uint64_t to, int p, int bk, Won won) {
    if (to & sq_bit(p)) return false;
    if (!to) return white_pawn_area(p) & sq_bit(bk);
    for (; to; to &= to - 1)
      if (!won(std::countr_zero(to))) return false;
    return true;
  }

  bool kpk_black_loses(int p, int wk, int bk) const {
    uint64_t to = king_area(bk) & ~king_area(wk) & ~white_pawn_area(p);
    return black_loses(to, p, bk, [&](int t) { return bool(kpk_[record(p, wk)] & sq_bit(t)); });
  }

  bool white_wins(const Layer& white, int p, int wk, int bk) const {
    int q = p + 8;
    uint64_t to = king_area(wk) & ~king_area(bk) & ~black_pawn_area(q) & ~sq_bit(p);
    for (; to; to &= to - 1) {
      int t = std::countr_zero(to);
      if (t == q) {
        if (kpk_black_loses(p, t, bk)) return true;
        continue;
      }
      uint64_t black_to = king_area(bk) & ~king_area(t) & ~white_pawn_area(p) & ~sq_bit(q);
      if (black_loses(black_to, p, bk, [&](int s) { return bool(white[record(p, t)] & sq_bit(s)); })) return true;
    }
    return false;
  }
};

TEST_F(BitbaseKpkp, EveryBitFollowsFromItsSuccessors) {
  EXPECT_EQ(first_difference(next(kpkp_), kpkp_), "");
}

// A set of wins that only support each other would pass the test above; the least fixed point
// counts only wins that end in a capture.
TEST_F(BitbaseKpkp, IsTheLeastFixedPoint) {
  Layer won(kpkp_.size(), 0);
  for (Layer more = next(won); more != won; more = next(won)) won = more;
  EXPECT_EQ(first_difference(won, kpkp_), "");
}

struct HandCase {
  const char *wk, *wp, *bk;  // Black's pawn stands in front of White's
  bool won;
  const char* why;
};

void PrintTo(const HandCase& c, std::ostream* out) { *out << "K" << c.wk << " P" << c.wp << " / k" << c.bk; }

class BitbaseKpkpHand : public ::testing::TestWithParam<HandCase> {};

TEST_P(BitbaseKpkpHand, WhiteToMove) {
  static const std::vector<uint64_t> kpkp = read_records(KBKB_BIT_FILE);
  ASSERT_EQ(kpkp.size(), 1280u);
  const HandCase& c = GetParam();
  int p = square(c.wp);
  int wk = mirror_for(p, square(c.wk)), bk = mirror_for(p, square(c.bk));
  p = mirror_for(p, p);
  EXPECT_EQ(bool(kpkp[record(p, wk)] & sq_bit(bk)), c.won) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    Blocked, BitbaseKpkpHand,
    ::testing::Values(HandCase{"e5", "d4", "h1", true, "White takes the pawn, Black's king is far away"},
                      HandCase{"d5", "e4", "a1", true, "the same on the other wing"},
                      HandCase{"h8", "d4", "c3", false, "Black takes the pawn first"},
                      HandCase{"c6", "d4", "e3", true, "White takes first and its king guards its pawn"},
                      HandCase{"d3", "d4", "d6", false, "both pawns guarded"},
                      HandCase{"a1", "b2", "c3", false, "impossible: Black in check"}));

}  // namespace
