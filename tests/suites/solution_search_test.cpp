// The search's part of the test suites: when the best move was found, the stop at the
// solution and the switch shorttest.
#include <gtest/gtest.h>

#include <ctime>

#include "board/board.h"
#include "board/search_data.h"
#include "engine_test_support.h"
#include "notation/target_moves.h"
#include "search/learn_file.h"
#include "search/search_driver.h"
#include "search/search_limits.h"

namespace {

constexpr char BACK_RANK[] = "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1";  // d1d8 mates

class SolutionSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    setup_fen(BACK_RANK);
    init_history();
    time_control_on = fixed_time = 0;
    node_limit = 0;
    seeked_movcnt = 0;
    target_avoid = 0;
    swz = 0;
    stop_at_solution = swshorttest = 0;
  }
  void TearDown() override {
    max_it = MAX_PLY;
    seeked_movcnt = target_avoid = stop_at_solution = swshorttest = 0;
    swz = 1;
  }
  void target(const char* coords, int avoid) {
    target_moves[seeked_movcnt++] = find_move(coords);
    target_avoid = avoid;
  }
  // The iteration the search ended in.
  int searched(int limit) {
    max_it = limit;
    init_db();
    EXPECT_GT(search(), 0);
    return iteration;
  }
};

// The moment and the iteration of the best move are kept also with switch z off.
TEST_F(SolutionSearch, BestMoveTimeIsKeptWithoutSwitchZ) {
  best_found_time = 0;
  best_found_iteration = 0;
  int before = int(std::time(nullptr));
  searched(4);
  EXPECT_GE(best_found_iteration, 1);
  EXPECT_GE(best_found_time, before);
}

TEST_F(SolutionSearch, RunsToItsLimitWithoutATarget) { EXPECT_EQ(searched(8), 8); }

TEST_F(SolutionSearch, StopsAtTheSolution) {
  target("d1d8", 0);
  stop_at_solution = 1;
  EXPECT_EQ(searched(8), 3);
}

TEST_F(SolutionSearch, StopsWhenTheMoveToAvoidIsNotBest) {
  target("g1f1", 1);
  stop_at_solution = 1;
  EXPECT_EQ(searched(8), 3);
}

TEST_F(SolutionSearch, GoesOnWhileAnotherMoveIsBest) {
  target("g1f1", 0);
  stop_at_solution = 1;
  EXPECT_EQ(searched(6), 6);
}

// shorttest ends the search once the solution stood for two iterations beyond depth 7.
TEST_F(SolutionSearch, ShorttestEndsBeyondDepthSeven) {
  target("d1d8", 0);
  swshorttest = 1;
  EXPECT_EQ(searched(12), 8);
}

}  // namespace
