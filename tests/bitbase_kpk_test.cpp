// kbk.bit and kbkb.bit as files, and kbk.bit against the Gaviota king-and-pawn table.
#include <gtest/gtest.h>

#include <filesystem>

#include "bitbase_files.h"
#include "tables/tbkit.h"

namespace {

using namespace bbtest;

const std::string tables = "/usr/share/gaviotatb/gtb4";

TEST(BitbaseFiles, HaveTheirSizes) {
  EXPECT_EQ(std::filesystem::file_size(KBK_BIT_FILE), 12288u);
  EXPECT_EQ(std::filesystem::file_size(KBKB_BIT_FILE), 10240u);
  EXPECT_EQ(read_records(KBK_BIT_FILE).size(), 1536u);
  EXPECT_EQ(read_records(KBKB_BIT_FILE).size(), 1280u);
}

// The Gaviota score of king and pawn against king, White to move; TB_NO_VALUE when none.
class GaviotaKpk {
 public:
  bool open() {
    if (tb_register(tables.c_str()) < 3) return false;
    // Only slot 0, White's pawn, is counted; the kings are not entered. A negative id means the
    // table is held with the colours exchanged, which side_ = 1 records for score(). An id of 0
    // makes open() fail.
    int counts[10] = {1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    id_ = tb_find_table(counts);
    side_ = id_ < 0 ? 1 : 0;
    if (id_ < 0) id_ = -id_;
    return id_ > 0 && tb_registered(id_, side_) && (index_ = tb_index_fn(id_, side_));
  }
  int score(int wk, int wp, int bk) const {
    int white[16] = {}, black[16] = {};
    white[0] = wp;
    white[15] = wk;
    black[15] = bk;
    bool swapped = side_ == 1;
    // With the colours exchanged, both square lists change places and the side changes with them,
    // so the question stays the same: White to move.
    return tb_probe(id_, side_, index_(swapped ? black : white, swapped ? white : black, TB_NO_EP, swapped));
  }

 private:
  int id_ = 0, side_ = 0;
  TB_INDEX_FN index_ = nullptr;
};

TEST(BitbaseKpk, AgreesWithGaviotaOnEveryPosition) {
  if (!std::filesystem::exists(tables)) GTEST_SKIP() << "no tables in " << tables;
  GaviotaKpk oracle;
  ASSERT_TRUE(oracle.open());
  std::vector<uint64_t> kpk = read_records(KBK_BIT_FILE);
  ASSERT_EQ(kpk.size(), 1536u);

  int checked = 0, wrong = 0, stray = 0;
  std::string first;
  for (int p = 8; p < 56; p++) {
    // Records exist for files a-d only. The last, pawn d7 (51) with the king on h8, is (4 * 5 + 3)
    // * 64 + 63 = 1535, just inside the 1536 loaded.
    if (p % 8 > 3) continue;
    for (int wk = 0; wk < 64; wk++)
      for (int bk = 0; bk < 64; bk++) {
        // Read before the legality test, so that a bit set for an impossible placement is found
        // too.
        bool stored = kpk[record(p, wk)] & sq_bit(bk);
        // Kings apart, no king on the pawn, Black (not to move) not in check.
        uint64_t taken = sq_bit(p) | king_area(wk) | sq_bit(wk) | white_pawn_area(p);
        if (taken & sq_bit(bk) || wk == p) {
          if (stored && stray++ == 0) first = "impossible but set: " + describe(wk, p, bk);
          continue;
        }
        int score = oracle.score(wk, p, bk);
        checked++;
        // Draws and losses must both be stored as 0, and a position without a score counts as
        // wrong. The increment stands after the &&, so it runs on mismatches alone and the text
        // keeps the first one.
        if ((score == TB_NO_VALUE || stored != (score > 0)) && wrong++ == 0)
          first = describe(wk, p, bk) + " stored " + std::to_string(stored) + ", Gaviota " + std::to_string(score);
      }
  }
  EXPECT_EQ(wrong, 0) << first;
  EXPECT_EQ(stray, 0) << first;
  // The legal placements with the pawn on files a-d, half of king and pawn against king.
  EXPECT_EQ(checked, 81664);
}

struct HandCase {
  const char *wk, *wp, *bk;
  bool won;
  const char* why;
};

void PrintTo(const HandCase& c, std::ostream* out) { *out << "K" << c.wk << " P" << c.wp << " / k" << c.bk; }

class BitbaseKpkHand : public ::testing::TestWithParam<HandCase> {};

TEST_P(BitbaseKpkHand, White) {
  // Static, so the file is read once for the whole set of cases.
  static const std::vector<uint64_t> kpk = read_records(KBK_BIT_FILE);
  ASSERT_EQ(kpk.size(), 1536u);
  const HandCase& c = GetParam();
  int p = square(c.wp);
  int wk = mirror_for(p, square(c.wk)), bk = mirror_for(p, square(c.bk));
  // The pawn is mirrored last because mirror_for looks at its original file. For g4, g7, h6 the
  // kings become b4 (25) and a6 (40), then the pawn b7 (49), giving record (4 * 5 + 1) * 64 + 25 =
  // 1369. Mirroring the pawn first would leave both kings where they were.
  p = mirror_for(p, p);
  EXPECT_EQ(bool(kpk[record(p, wk)] & sq_bit(bk)), c.won) << c.why;
}

INSTANTIATE_TEST_SUITE_P(
    ToMove, BitbaseKpkHand,
    ::testing::Values(HandCase{"e6", "e5", "e8", true, "king on the sixth in front of its pawn"},
                      HandCase{"d6", "d4", "d8", true, "king two squares in front of its pawn"},
                      HandCase{"d5", "d4", "d7", false, "Black keeps the opposition"},
                      HandCase{"b6", "a5", "a8", false, "rook pawn, the king in the corner"},
                      HandCase{"h1", "a4", "d5", false, "the king reaches the corner in time"},
                      HandCase{"h1", "a5", "h5", true, "the king is outside the pawn's square"},
                      HandCase{"a5", "c7", "a7", true, "c8=Q stalemates, c8=R wins"},
                      HandCase{"g4", "g7", "h6", true, "mirrored: g8=R wins, g8=Q stalemates"}));

}  // namespace
