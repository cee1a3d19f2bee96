// The engine's clock: a level applied, then one move booked with compute_avtime.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/run_flags.h"
#include "clock/level_table.h"
#include "clock/time_control.h"
#include "search/search_limits.h"
#include "shared/game_state.h"

namespace {

struct ClockCase {
  const char* name;
  int level_row;
  int protocol;
  int zugnr;         // the ply when the move is booked
  int total_before;  // engine's used time before the move
  int used;
  int own_cs;        // the engine's clock as the interface reports it
  // Expected afterwards.
  int max_time, move_limit, cnt_moves, av_time;
  int ics_avtime;  // -1: not checked
};
void PrintTo(const ClockCase& c, std::ostream* out) { *out << c.name; }

class ComputeAvtime : public ::testing::TestWithParam<ClockCase> {
 protected:
  void SetUp() override {
    protocol_mode = GetParam().protocol;
    zugnr = 1;
    Zugnr_Offset = 0;
    total_time = 0;
    new_total_time = -1;
    moves_expected = 50;
    level_extra_seconds = 0;
    own_clock_cs = 0;
  }
  void TearDown() override { protocol_mode = 0; }
};

TEST_P(ComputeAvtime, BooksTheMoveAndPlansTheNext) {
  const ClockCase& c = GetParam();
  set_level(c.level_row);
  total_time = c.total_before;
  zugnr = c.zugnr;
  own_clock_cs = c.own_cs;
  compute_avtime(c.used);
  EXPECT_EQ(total_time, c.total_before + c.used);
  EXPECT_EQ(max_time, c.max_time);
  EXPECT_EQ(move_limit, c.move_limit);
  EXPECT_EQ(cnt_moves, c.cnt_moves);
  EXPECT_EQ(av_time, c.av_time);
  if (c.ics_avtime >= 0) {
    EXPECT_EQ(ics_avtime, c.ics_avtime);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ComputeAvtime,
    ::testing::Values(
        // all/5Min: 50 moves expected, two in reserve; early moves get more.
        ClockCase{"SuddenDeath", 8, 0, 2, 0, 10, 0, 300, 0, 48, 8, -1},
        ClockCase{"SuddenDeathTimeUsedUp", 8, 0, 40, 400, 0, 0, 300, 0, 48, 1, -1},
        // 40Z/2h: the move before the control, and the control itself.
        ClockCase{"BeforeTheControl", 7, 0, 77, 6000, 60, 0, 7200, 40, 1, 384, -1},
        ClockCase{"ControlRollsOver", 7, 0, 79, 7000, 100, 0, 14400, 80, 40, 217, -1},
        // Protocol budgets in centiseconds.
        ClockCase{"ReportedClockBelowOwnBookkeeping", 8, 1, 41, 0, 0, 10000, 300, 0, 48, 7, 258},
        ClockCase{"OwnBookkeepingBelowReportedClock", 8, 1, 41, 0, 0, 100000, 300, 0, 48, 7, 771},
        ClockCase{"BudgetFarBelowSecondsIsLifted", 8, 1, 41, 0, 0, 1000, 300, 0, 48, 7, 700}),
    [](const ::testing::TestParamInfo<ClockCase>& p) { return std::string(p.param.name); });

TEST(SetLevel, MovesPerPeriodAndFixedTimes) {
  protocol_mode = 0;
  zugnr = 1;
  Zugnr_Offset = 0;
  total_time = 0;
  set_level(7);
  EXPECT_EQ(time_per_move, 180);
  EXPECT_EQ(first_period_time, 7200);
  EXPECT_EQ(period_time, 7200);
  EXPECT_EQ(av_time, 180);
  EXPECT_EQ(time_control_on, 1);
  EXPECT_EQ(abstimlimit, 0);
  set_level(12);
  EXPECT_EQ(abstimlimit, 120);
  EXPECT_EQ(time_control_on, 0);
  set_level(15);
  EXPECT_EQ(abstimlimit, 1073741823);
}

// The budget handed to the search keeps its unit and never wraps.
TEST(SearchClock, UnitsOfTheModes) {
  set_level(8);
  abstimlimit = 0;
  av_time = 7;
  ics_avtime = 650;
  own_clock_cs = 0;
  total_time = 100;
  protocol_mode = 0;
  set_search_clock();
  EXPECT_EQ(allotted_time, 7);
  EXPECT_EQ(remaining_time, 200);
  EXPECT_EQ(fixed_time, 0);
  protocol_mode = 1;
  set_search_clock();
  EXPECT_EQ(allotted_time, 650);
  EXPECT_EQ(remaining_time, 20000);
  abstimlimit = 1073741823;
  set_search_clock();
  EXPECT_EQ(fixed_time, INT_MAX);
  protocol_mode = 0;
  abstimlimit = 0;
}

std::string shown;
void catch_message(const char* text) { shown += std::string(text) + "\n"; }

// A move beyond the period's time shows the time-over message; the game goes on.
TEST(BookEngineMove, TimeOverIsShown) {
  install_silent_display_hooks();
  display_hooks.show_message = catch_message;
  protocol_mode = uci_mode = 0;
  zugnr = 20;
  total_time = 0;
  set_level(8);
  total_time = 295;
  Partieende = GAME_RUNNING;
  shown.clear();
  book_engine_move(10, 0, 0, 0);
  EXPECT_EQ(total_time, 305);
  EXPECT_EQ(shown, "COMPUTER UEBERSCHREITET ZEIT\n");
  EXPECT_EQ(time_over_shown, 1);
  install_silent_display_hooks();
}

}  // namespace
