// The arithmetic of the test-suite summary: L(x), the rating formulas, the points per suite
// kind and the summary's name and kind from the command file's name.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "suites/summary_scores.h"

namespace {

// Pins the whole-number arithmetic behind a suite summary. Table-driven tests feed one row at a
// time to the logarithm, the rating formulas and the file name function, while plain tests cover
// points, percentages and the list of best times. The functions are called directly and the tests
// share no state, so their order does not matter. Apart from one sweep against log10, the expected
// values are exact, so a change in rounding fails here.
struct LogCase {
  int64_t x, l;
};
// googletest finds this by argument-dependent lookup, so it must stay in the namespace of LogCase;
// without it a failure would show raw bytes.
void PrintTo(const LogCase& c, std::ostream* out) { *out << "L(" << c.x << ")"; }

class SummaryLog : public ::testing::TestWithParam<LogCase> {};

TEST_P(SummaryLog, AtTheEdges) { EXPECT_EQ(summary_log(GetParam().x), GetParam().l); }

// Results are cut, not rounded: 10000 x log10 5 is 6989.7 and gives 6989. L(123) is 20895 where
// the exact value is 20899.05, a loss from interpolation. Zero and negative x give 0, and the last
// row needs a 64-bit argument.
INSTANTIATE_TEST_SUITE_P(Values, SummaryLog,
                         ::testing::Values(LogCase{-5, 0}, LogCase{0, 0}, LogCase{1, 0}, LogCase{5, 6989},
                                           LogCase{9, 9542}, LogCase{10, 10000}, LogCase{25, 13979},
                                           LogCase{99, 19956}, LogCase{100, 20000}, LogCase{123, 20895},
                                           LogCase{999, 29995}, LogCase{1000, 30000}, LogCase{24300, 43855},
                                           LogCase{int64_t(1) << 40, 120410}));

// The table and its interpolation stay within 7 below 10000 x log10 x.
TEST(SummaryLog, FollowsTheLogarithm) {
  // Takes each x up to 2000, then every 37th.
  for (int64_t x = 1; x < 300000; x += x < 2000 ? 1 : 37) {
    double exact = 10000 * std::log10(double(x));
    double l = double(summary_log(x));
    // The margin absorbs floating-point error where the result is exact, as at x = 1000. ASSERT
    // stops at the first bad x instead of reporting thousands.
    ASSERT_LE(l, exact + 1e-6) << x;
    ASSERT_GT(l, exact - 7) << x;
  }
}

struct RatingCase {
  int64_t t;
  int64_t bs2830, bs2830k, bt, btneu, kaufman_bt, kaufman_btneu, kaufman_test;
};
void PrintTo(const RatingCase& c, std::ostream* out) { *out << "t=" << c.t; }

class Ratings : public ::testing::TestWithParam<RatingCase> {};

// t is the solve-time sum; the Kaufman rating of kinds 1 and 6 with 15 points and S = t.
TEST_P(Ratings, ByTheFormulas) {
  const RatingCase& c = GetParam();
  EXPECT_EQ(bs2830_elo(c.t), c.bs2830);
  EXPECT_EQ(bs2830_k(c.t), c.bs2830k);
  // The rows fit 2450 - t / 30 in whole division: t = 71 loses 2 and gives 2448, t = 3000 loses
  // 100. BTNEU lies 180 higher in each row.
  EXPECT_EQ(bt_elo(SUITE_BT, c.t), c.bt);
  EXPECT_EQ(bt_elo(SUITE_BTNEU, c.t), c.btneu);
  EXPECT_EQ(kaufman_bt(SUITE_BT, 15, c.t), c.kaufman_bt);
  EXPECT_EQ(kaufman_bt(SUITE_BTNEU, 15, c.t), c.kaufman_btneu);
  // The rows fit 2875 - L(t) / 40: for t = 71, 18512 / 40 = 462 gives 2413. L(0) = 0 leaves the
  // full 2875.
  EXPECT_EQ(kaufman_test(c.t), c.kaufman_test);
}

// Worked by hand: L(15) = 11760, L(71) = 18512, L(72) = 18573, L(3000) = 34771, L(24300) = 43855.
INSTANTIATE_TEST_SUITE_P(Times, Ratings,
                         ::testing::Values(RatingCase{0, 2830, 2830, 2450, 2630, 2665, 2845, 2875},
                                           RatingCase{71, 2830, 2830, 2448, 2628, 2295, 2475, 2413},
                                           RatingCase{72, 2830, 2830, 2448, 2628, 2294, 2474, 2411},
                                           RatingCase{3000, 2792, 2822, 2350, 2530, 1970, 2150, 2006},
                                           RatingCase{24300, 2222, 2263, 1640, 1820, 1789, 1969, 1779}));

TEST(Points, TtGivesAHalfAndABonusBelowTenMinutes) {
  // Half of 10 is 5; two full minutes leave 8 tenths of the other half, 8 * 5 / 10 = 4, together
  // 9.
  EXPECT_EQ(solved_points(SUITE_TT, 10, 125, 0), 9);
  EXPECT_EQ(solved_points(SUITE_TT, 10, 0, 0), 10);
  // One tenth is left in the last minute, but 1 * 5 / 10 is cut to 0.
  EXPECT_EQ(solved_points(SUITE_TT, 10, 599, 0), 5);
  EXPECT_EQ(solved_points(SUITE_TT, 10, 600, 0), 5);
  // An odd score halves downwards: 7 gives 3, and the bonus 27 / 10 is cut to 2, so 5 in all.
  EXPECT_EQ(solved_points(SUITE_TT, 7, 60, 0), 3 + 9 * 3 / 10);
}

TEST(Points, YazScalesByTheTimeLeftWithinItsBounds) {
  // 45 of 60 seconds are left: 4 * 45 / 60 = 3.
  EXPECT_EQ(solved_points(SUITE_YAZ, 4, 15, 60), 3);
  EXPECT_EQ(solved_points(SUITE_YAZ, 4, 0, 60), 4);
  EXPECT_EQ(solved_points(SUITE_YAZ, 4, 60, 60), 0);
  EXPECT_EQ(solved_points(SUITE_YAZ, 4, 500, 60), 0);  // beyond the limit: never negative
  EXPECT_EQ(solved_points(SUITE_YAZ, 4, 500, 0), 4);   // without a limit: full points
  EXPECT_EQ(solved_points(SUITE_YAZ, 4, -3, 60), 4);
}

TEST(Points, OtherKindsAndRanks) {
  EXPECT_EQ(solved_points(SUITE_BT, 3, 500, 60), 3);
  // For BK the second argument is the rank at which the move was found, not a score; rank 1 gives
  // 100.
  EXPECT_EQ(solved_points(SUITE_BK, 1, 500, 60), 100);
  EXPECT_EQ(rank_points(2), 50);
  EXPECT_EQ(rank_points(3), 33);
  EXPECT_EQ(rank_points(4), 25);
  // The points follow 100 / rank in whole division only down to rank 4; rank 5 gives nothing
  // rather than 20.
  EXPECT_EQ(rank_points(5), 0);
  EXPECT_EQ(percentage(2, 3), 66);
  // A total of zero gives 0 instead of a division by zero.
  EXPECT_EQ(percentage(5, 0), 0);
}

TEST(BestTimes, AscendingAndTheLargestDropsOut) {
  int64_t times[BEST_TIMES];
  // The list has no count of its own, so every slot must hold a value before the first entry.
  for (int64_t& t : times) t = 100;
  enter_best_time(times, 100);  // not below the largest: nothing changes
  EXPECT_EQ(times[0], 100);
  enter_best_time(times, 30);
  enter_best_time(times, 50);
  enter_best_time(times, 10);
  // An equal time is kept as a second entry, so 50 fills two places and one more 100 drops out.
  enter_best_time(times, 50);
  EXPECT_EQ(times[0], 10);
  EXPECT_EQ(times[1], 30);
  EXPECT_EQ(times[2], 50);
  EXPECT_EQ(times[3], 50);
  EXPECT_EQ(times[4], 100);
  // Twenty entries must be at least BEST_TIMES for the last check to hold.
  for (int i = 0; i < 20; i++) enter_best_time(times, 1);
  for (int64_t t : times) EXPECT_EQ(t, 1);
}

struct NameCase {
  const char* name;
  const char* cmd;
  const char* sum;
  int kind;
};
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.name; }

class SummaryName : public ::testing::TestWithParam<NameCase> {};

TEST_P(SummaryName, AndKind) {
  char out[256];
  // The buffer's size goes along with it; the kind is the return value and the name comes back in
  // out.
  EXPECT_EQ(summary_file_name(GetParam().cmd, out, sizeof out), GetParam().kind);
  EXPECT_STREQ(out, GetParam().sum);
}

// Only the base name is put in lower case, and only a dot after the last slash or backslash starts
// an extension. An input ending in .sum gets a second one, since replacing it would give the
// input's own name. The kind needs the whole base name, so bt2 is not BT. The case names become
// test names and must be unique, without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Names, SummaryName,
    ::testing::Values(NameCase{"Bt", "BT.CMD", "bt.sum", SUITE_BT},
                      NameCase{"DirWithDot", "/a.b/Suites/BT.CMD", "/a.b/Suites/bt.sum", SUITE_BT},
                      NameCase{"Backslashes", "C:\\Suites\\BT.CMD", "C:\\Suites\\bt.sum", SUITE_BT},
                      NameCase{"NoCommandFile", "summary.mrk", "summary.sum", SUITE_OTHER},
                      NameCase{"SumIsNeverOverwritten", "x.sum", "x.sum.sum", SUITE_OTHER},
                      NameCase{"NoExtension", "dir.v2/bk", "dir.v2/bk.sum", SUITE_BK},
                      NameCase{"Btneu", "btneu.cmd", "btneu.sum", SUITE_BTNEU},
                      NameCase{"Tt", "tt.txt", "tt.sum", SUITE_TT},
                      NameCase{"Yaz", "YAZ", "yaz.sum", SUITE_YAZ},
                      NameCase{"Kaufmn", "kaufmn.cmd", "kaufmn.sum", SUITE_KAUFMN},
                      NameCase{"Bs2830", "suites/BS2830.cmd", "suites/bs2830.sum", SUITE_BS2830},
                      NameCase{"WholeBaseName", "bt2.cmd", "bt2.sum", SUITE_OTHER}),
    [](const ::testing::TestParamInfo<NameCase>& p) { return std::string(p.param.name); });

}  // namespace
