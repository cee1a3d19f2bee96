// The clock and line-mode commands run in the test process: what a level, time, otim, name
// or result line leaves in the clock and game state, bad lines included.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/game_record.h"
#include "base/run_flags.h"
#include "clock/level_table.h"
#include "clock/time_control.h"
#include "commands/level_commands.h"
#include "game/engine_move.h"
#include "input/line_input.h"
#include "search/search_limits.h"
#include "search/search_vars.h"
#include "shared/game_state.h"
#include "shared/run_mode.h"
#include "xboard/xboard_commands.h"

namespace {

void line(const char* text) { std::snprintf(ics_line, sizeof ics_line, "%s\n", text); }

struct ClockState : ::testing::Test {
  void SetUp() override {
    protocol_mode = 1;
    uci_mode = fritz_mode = 0;
    zugnr = 1;
    Zugnr_Offset = 0;
    total_time = 0;
    m_total_time = 0;
    new_total_time = new_m_total_time = -1;
    own_clock_cs = opp_clock_cs = 0;
    ics_moveno = 0;
    level = 8;
  }
};

struct LevelCase {
  const char* text;
  int moves, minutes;  // row 0 afterwards
  int time_on, abstim, max, first, period, per_move, limit, extra, inc;
};
void PrintTo(const LevelCase& c, std::ostream* out) { *out << "\"" << c.text << "\""; }

class LevelLine : public ClockState, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelLine, FillsRowZeroAndTheClock) {
  const LevelCase& c = GetParam();
  line(c.text);
  io_level();
  EXPECT_EQ(level, 0);
  EXPECT_EQ(level_table[0].moves, c.moves);
  EXPECT_EQ(level_table[0].time, c.minutes);
  EXPECT_EQ(time_control_on, c.time_on);
  EXPECT_EQ(abstimlimit, c.abstim);
  EXPECT_EQ(level_extra_seconds, c.extra);
  EXPECT_EQ(level_increment, c.inc);
  if (c.time_on) {
    EXPECT_EQ(max_time, c.max);
    EXPECT_EQ(first_period_time, c.first);
    EXPECT_EQ(move_limit, c.limit);
    if (c.moves > 1) {
      EXPECT_EQ(period_time, c.period);
      EXPECT_EQ(time_per_move, c.per_move);
    }
  }
  EXPECT_GT(av_time, 0);
  EXPECT_GT(ics_avtime, -1);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LevelLine,
    ::testing::Values(
        // 40 moves in 5 minutes: 300 / 40 = 7 seconds a move, both periods 280 seconds.
        LevelCase{"level 40 5 0", 40, 5, 1, 0, 280, 280, 280, 7, 40, 0, 0},
        // All moves in 2:30 with 5 seconds increment.
        LevelCase{"level 0 2:30 5", 0, 2, 1, 0, 150, 150, 0, 0, 0, 30, 5},
        // One move: seconds per move, the clock off.
        LevelCase{"level 1 5 0", 1, 5, 0, 5, 0, 0, 0, 0, 0, 0, 0},
        // Numbers beyond reason are brought into range, negative ones to 0.
        LevelCase{"level 99999999999999 -7 -3", 999, 0, 1, 0, 0, 0, 0, 0, 999, 0, 0},
        LevelCase{"level 0 99999999999:99999999999 99999999999", 0, 99999, 1, 0, 99999 * 60 + 59999,
                  99999 * 60 + 59999, 0, 0, 0, 59999, 9999},
        // A line with too few fields keeps zeros for the rest.
        LevelCase{"level", 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0}));

// Before the first "time" line the engine's clock is the level's: the first move gets a budget.
TEST_F(ClockState, LevelBeforeAnyTimeLineGivesTheFirstMoveABudget) {
  line("level 0 1 0");
  io_level();
  EXPECT_EQ(own_clock_cs, 6000);
  EXPECT_GT(ics_avtime, 0);
}

TEST_F(ClockState, TimeCorrectsTheUsedTimeExceptRightAtAControl) {
  line("level 40 5 0");
  io_level();
  struct {
    int moveno;
    const char* text;
    int own_cs, new_total;
  } cases[] = {{3, "time 25000", 25000, 30}, {40, "time 25000", 25000, -1}, {3, "time 28000", 28000, -1},
               {3, "time -500", 0, 280}, {3, "time", 0, -1}};
  for (auto& c : cases) {
    new_total_time = -1;
    own_clock_cs = 0;
    ics_moveno = c.moveno;
    line(c.text);
    io_time();
    EXPECT_EQ(own_clock_cs, c.own_cs) << c.text << " at " << c.moveno;
    EXPECT_EQ(new_total_time, c.new_total) << c.text << " at " << c.moveno;
  }
}

TEST_F(ClockState, OtimHalvesTheOwnClockAgainstAFastOpponent) {
  line("level 0 5 0");
  io_level();
  struct {
    int own_cs;
    const char* otim;
    int own_after, maxzgz_after;
  } cases[] = {{30000, "otim 30000", 30000, 15000},  // long clocks: nothing
               {10000, "otim 30000", 5000, 2500},    // own far behind below 3 minutes
               {5000, "otim 6000", 2500, 1250},      // short own clock, opponent 5 seconds ahead
               {5000, "otim 5200", 5000, 2500}};
  for (auto& c : cases) {
    own_clock_cs = c.own_cs;
    new_total_time = -1;
    line(c.otim);
    io_otim();
    EXPECT_EQ(own_clock_cs, c.own_after) << c.otim;
    EXPECT_EQ(maxzgz, c.maxzgz_after) << c.otim;
    if (c.own_after != c.own_cs) {
      EXPECT_EQ(new_total_time, max_time - c.own_after / 100) << c.otim;
    }
  }
}

TEST_F(ClockState, NameRatingAndResultStayInsideTheirBuffers) {
  std::string long_name(500, 'N');
  swcomputer = 1;
  line(("name " + long_name).c_str());
  io_name();
  EXPECT_EQ(std::strlen(opponent_name), size_t(OPPONENT_NAME_CHARS));
  EXPECT_EQ(opponent_is_computer, 1);
  EXPECT_EQ(swcomputer, 0);
  EXPECT_EQ(moves_expected, 40);
  line("name Hans");
  io_name();
  EXPECT_STREQ(opponent_name, "Hans");
  EXPECT_EQ(moves_expected, 30);
  line("rating 2100 1850");
  io_rating();
  EXPECT_EQ(own_rating, 2100);
  EXPECT_EQ(opp_rating, 1850);
  result_reported = 1;  // the report itself is the game driver's
  line(("result " + std::string(300, 'R')).c_str());
  io_result();
  EXPECT_EQ(std::strlen(result_text), size_t(RESULT_TEXT_SIZE - 1));
  line("0-1 {Black mates}");
  io_game_result();
  EXPECT_STREQ(result_text, "0-1");
  result_reported = 0;
}

TEST_F(ClockState, AnalysisModeOnAndOff) {
  line("level 40 5 0");
  io_level();
  swre = 1;
  autoana = 0;
  io_exit();  // outside analysis nothing changes
  EXPECT_EQ(swre, 1);
  io_analyze();
  EXPECT_EQ(autoana, 1);
  EXPECT_EQ(swre, 0);
  EXPECT_EQ(permbrain, 0);
  EXPECT_EQ(time_control_on, 0);
  io_exit();
  EXPECT_EQ(autoana, 0);
  EXPECT_EQ(swre, 1);
  EXPECT_EQ(time_control_on, 1);
  EXPECT_EQ(first_period_time, 280);
}

}  // namespace
