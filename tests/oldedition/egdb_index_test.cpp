// The index of a position in a database table: the symmetry tables, the index under the eight
// symmetries, the reader's index against the test writer's, and combining values.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "eg_probe.h"
#include "eg_state.h"
#include "egdb_geometry.h"

namespace {

int reader_sq(const char* name) { return (8 - (name[1] - '0')) * 8 + (name[0] - 'a'); }

int64_t reader_index(int wk, int bk, int s2, int s3, int s4) {
  eg_wk = wk, eg_bk = bk, eg_s2 = s2, eg_s3 = s3, eg_s4 = s4;
  eg_index();
  return eg_pos_index;
}

int64_t reader_pawn_index(int wk, int bk, int s2, int s3, int s4) {
  eg_wk = wk, eg_bk = bk, eg_s2 = s2, eg_s3 = s3, eg_s4 = s4;
  eg_index_pawn();
  return eg_pos_index;
}

TEST(EgIndex, KingSymmetryOfTheTablesNumbers) {
  int e1 = eg_ksym[reader_sq("e1")];
  EXPECT_EQ(reader_sq("e1"), 60);
  EXPECT_EQ((e1 >> 4) & 3, 3);  // both mirrors
  EXPECT_EQ((e1 >> 6) & 3, 0);  // above the diagonal
  EXPECT_EQ(e1 & 15, 3);        // d8
  int f4 = eg_ksym[reader_sq("f4")];
  EXPECT_EQ(f4 & 15, 8);  // d6
  EXPECT_EQ((f4 >> 6) & 3, 2);
}

TEST(EgIndex, KingPairsAreNumberedInOrder) {
  EXPECT_EQ(eg_kpair[0 << 6 | reader_sq("c8")], 0);   // White king a8, Black king c8
  EXPECT_EQ(eg_kpair[9 << 6 | reader_sq("h1")], 461);  // White king d5, Black king h1
  int pairs = 0;
  for (int e : eg_kpair) pairs += e != EG_NO_PAIR;
  EXPECT_EQ(pairs, 462);
  EXPECT_EQ(eg_kpair[0 << 6 | reader_sq("b8")], EG_NO_PAIR);  // kings side by side
  EXPECT_EQ(eg_kpair[10 << 6 | 40], EG_NO_PAIR);
}

TEST(EgIndex, TheEightSymmetriesGiveOneIndex) {
  std::mt19937 rng(99);
  int checked = 0;
  for (int n = 0; n < 20000; n++) {
    int sq[5];
    for (int& s : sq) s = int(rng() % 64);
    // Diagonal-heavy: often on the a8-h1 diagonal, so the reflection is decided late.
    for (int& s : sq)
      if (rng() % 2) s = 9 * int(rng() % 8);
    int64_t first = reader_index(sq[0], sq[1], sq[2], sq[3], sq[4]);
    if (first == EG_NO_INDEX) continue;
    for (int t = 1; t < 8; t++) {
      int m[5];
      for (int i = 0; i < 5; i++) m[i] = egdb_fixture::apply_symmetry(t, sq[i]);
      ASSERT_EQ(reader_index(m[0], m[1], m[2], m[3], m[4]), first) << "symmetry " << t << " of " << sq[0] << " "
                                                                   << sq[1] << " " << sq[2] << " " << sq[3] << " " << sq[4];
    }
    checked++;
  }
  EXPECT_GT(checked, 10000);
}

TEST(EgIndex, ReaderIndexEqualsTheWriters) {
  // Every (wk, bk, s2), with s3 and s4 from squares that favour the diagonal and the White king.
  const int extra[] = {0, 9, 18, 27, 36, 45, 54, 63, 1, 8, 62};
  std::vector<std::pair<int, int>> rest;
  for (int a : extra)
    for (int b : extra)
      if ((a + b) % 3 == 0) rest.push_back({a, b});
  rest.push_back({-1, -1});  // both on the White king's square
  rest.push_back({-1, 9});
  rest.push_back({9, -1});
  long compared = 0;
  for (int wk = 0; wk < 64; wk++)
    for (int bk = 0; bk < 64; bk++)
      for (int s2 = 0; s2 < 64; s2++)
        for (auto [a, b] : rest) {
          int s3 = a < 0 ? wk : a, s4 = b < 0 ? wk : b;
          int64_t writer = egdb_fixture::pawnless_index(wk, bk, s2, s3, s4);
          int64_t reader = reader_index(wk, bk, s2, s3, s4);
          if (writer != reader)
            FAIL() << wk << " " << bk << " " << s2 << " " << s3 << " " << s4 << ": writer " << writer << ", reader "
                   << reader;
          compared += writer >= 0;
        }
  EXPECT_GT(compared, 1000000);
}

TEST(EgIndex, PawnIndexEqualsTheWritersAndMirrorsTheKingside) {
  const int extra[] = {0, 7, 27, 36, 56, 63};
  for (int wk = 0; wk < 64; wk++)
    for (int bk = 0; bk < 64; bk++)
      for (int p = 8; p < 56; p++)
        for (int s3 : extra) {
          if (p == wk) continue;  // the pawn slot on the White king's square: no pawn
          int s4 = (s3 * 7 + wk) % 64;
          ASSERT_EQ(reader_pawn_index(wk, bk, p, s3, s4), egdb_fixture::pawn_index(wk, bk, p, s3, s4));
          // A pawn on files e-h is the mirrored position with the pawn on files a-d.
          auto mirror = [](int s) { return s / 8 * 8 + 7 - s % 8; };
          if (p % 8 >= 4) {
            ASSERT_EQ(reader_pawn_index(wk, bk, p, s3, s4),
                      reader_pawn_index(mirror(wk), mirror(bk), mirror(p), mirror(s3), mirror(s4)));
          }
        }
  // An h-pawn on h7 is the a-pawn on a7: block 0.
  EXPECT_EQ(reader_pawn_index(reader_sq("a1"), reader_sq("c1"), reader_sq("h7"), reader_sq("a1"), reader_sq("a1")) >> 24,
            0);
  EXPECT_EQ(reader_pawn_index(reader_sq("h1"), reader_sq("f1"), reader_sq("h7"), reader_sq("h1"), reader_sq("h1")),
            reader_pawn_index(reader_sq("a1"), reader_sq("c1"), reader_sq("a7"), reader_sq("a1"), reader_sq("a1")));
}

TEST(EgIndex, NoEntryForImpossiblePairsOrPawnsOnTheLastRanks) {
  EXPECT_EQ(reader_index(reader_sq("a8"), reader_sq("b7"), 0, 0, 0), EG_NO_INDEX);
  EXPECT_EQ(reader_pawn_index(reader_sq("a1"), reader_sq("c1"), reader_sq("c8"), 0, 0), EG_NO_INDEX);
  EXPECT_EQ(reader_pawn_index(reader_sq("a1"), reader_sq("c1"), reader_sq("c1"), 0, 0), EG_NO_INDEX);
  EXPECT_EQ(reader_pawn_index(reader_sq("a1"), reader_sq("c3"), reader_sq("a1"), 0, 0), 0);  // no pawn
}

struct Combine {
  const char* name;
  EG_VALUE (*fn)(EG_VALUE, EG_VALUE);
  EG_VALUE best, v, result;
};
void PrintTo(const Combine& c, std::ostream* out) { *out << c.name; }

const Combine combines[] = {
    {"MinNoneYetAndNoValue", eg_minval, 999, 990, 990}, {"MinNoValueTwice", eg_minval, 990, 990, 990},
    {"MinPassesOverNoValue", eg_minval, 990, 15, 15},   {"MinKeepsBestOverNoValue", eg_minval, 15, 990, 15},
    {"MinSmaller", eg_minval, 30, 12, 12},               {"MaxNoneYetAndNoValue", eg_maxval, 999, 990, 990},
    {"MaxNoValueWins", eg_maxval, 12, 990, 990},         {"MaxNoValueStays", eg_maxval, 990, 12, 990},
    {"MaxLarger", eg_maxval, 12, 30, 30},                {"MaxNoneYetGivesWay", eg_maxval, 999, 12, 12},
};

class CombineValues : public testing::TestWithParam<Combine> {};
TEST_P(CombineValues, AsTheRulesSay) {
  const Combine& c = GetParam();
  EXPECT_EQ(c.fn(c.best, c.v), c.result);
}
INSTANTIATE_TEST_SUITE_P(Rules, CombineValues, testing::ValuesIn(combines),
                         [](const testing::TestParamInfo<Combine>& p) { return std::string(p.param.name); });

}  // namespace
