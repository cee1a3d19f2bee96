// The clock budget that "go" derives from the interface's clocks.
#include <gtest/gtest.h>

#include "uci/uci_go.h"

namespace {

struct BudgetCase {
  int own, opp, inc, movestogo;
  int movestogo_used, av_time, ics_avtime, own_clock_cs, opp_clock_cs;
};
void PrintTo(const BudgetCase& c, std::ostream* out) { *out << "own " << c.own << " opp " << c.opp << " inc " << c.inc << " movestogo " << c.movestogo; }

class Budget : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(Budget, FollowsTheClocks) {
  const BudgetCase& c = GetParam();
  UciBudget b = uci_budget(c.own, c.opp, c.inc, c.movestogo);
  EXPECT_EQ(b.movestogo, c.movestogo_used);
  EXPECT_EQ(b.av_time, c.av_time);
  EXPECT_EQ(b.ics_avtime, c.ics_avtime);
  EXPECT_EQ(b.own_clock_cs, c.own_clock_cs);
  EXPECT_EQ(b.opp_clock_cs, c.opp_clock_cs);
  EXPECT_LE(b.ics_avtime, b.own_clock_cs + c.inc / 20) << "a move never gets more than the clock budget";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Budget,
    ::testing::Values(BudgetCase{60000, 1000, 0, 0, 40, 1, 146, 3000, 50},          // ahead on the clock
                      BudgetCase{100000, 180000, 0, 0, 40, 1, 121, 2500, 9000},     // far behind: half the time
                      BudgetCase{50000, 56000, 0, 0, 40, 0, 60, 1250, 2800},        // 5 s behind below a minute
                      BudgetCase{300000, 300000, 2000, 0, 40, 7, 831, 15100, 15200}, // increment
                      BudgetCase{10000, 10000, 0, 9, 9, 1, 100, 500, 500},          // moves to go
                      BudgetCase{1000, 1000, 50, 0, 40, 0, 4, 52, 55},              // a fast game
                      BudgetCase{-5, 0, -3, 0, 40, 0, 0, 0, 0},                     // nonsense stays sane
                      // Clocks at the top of int are taken as 10^9 ms, movestogo as 1000.
                      BudgetCase{2147483647, 2147483647, 2147483647, 0, 40, 24390, 52439024, 100000000,
                                 150000000},
                      BudgetCase{10000, 10000, 0, 2147483647, 1000, 0, 0, 500, 500}));

TEST(Budget, LongestMoveIsHalfTheTimeLeftInCentiseconds) {
  EXPECT_EQ(uci_budget(60000, 60000, 0, 0).maxzgz_cs, 3000);
}

}  // namespace
