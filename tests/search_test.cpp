// The search: mates at fixed depth with their scores, traps, determinism and small tactics.
#include <gtest/gtest.h>

#include <string>

#include "base/move_text.h"
#include "base/run_flags.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "engine_test_support.h"
#include "eval/pawn_hash.h"
#include "search/hash_table.h"
#include "search/search_driver.h"
#include "search/search_limits.h"
#include "search/search_output.h"
#include "search/search_root.h"
#include "search/search_vars.h"

namespace {

struct Result {
  std::string move;
  int value;
  long nodes;
};

class Search : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine_init();
    create_search_table();
  }
  static void TearDownTestSuite() { free_hashtabs(); }

  Result run(const std::string& fen, int depth) {
    setup_fen(fen);
    clear_hash();
    for (auto& side : history)
      for (auto& from : side)
        for (auto& h : from) h = 8;
    time_control_on = 0;
    fixed_time = 0;
    node_limit = 0;
    max_it = depth + 1;
    int i = search();
    max_it = MAX_PLY;
    char t[6] = "";
    if (i > 0) coord_text(movelist[i], t);
    return {t, bestv[0], nodes};
  }
};

struct MateCase {
  const char* fen;
  int depth;
  const char* move;
  int value;
};
void PrintTo(const MateCase& c, std::ostream* out) { *out << c.move << " in " << c.fen; }
class SearchMates : public Search, public ::testing::WithParamInterface<MateCase> {};

TEST_P(SearchMates, FindsTheMateWithItsScore) {
  const MateCase& c = GetParam();
  Result r = run(c.fen, c.depth);
  EXPECT_EQ(r.value, c.value) << c.fen;
  if (c.move[0]) {
    EXPECT_EQ(r.move, c.move) << c.fen;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SearchMates,
    ::testing::Values(MateCase{"6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", 2, "a1a8", 32766},           // back rank, mate in 1
                      MateCase{"7k/8/6K1/8/8/8/8/5Q2 w - - 0 1", 3, "f1f8", 32766},              // stalemate trap
                      MateCase{"rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq g3 0 2", 2, "d8h4", 32766},
                      MateCase{"kbK5/pp6/1P6/8/8/8/8/R7 w - - 0 1", 5, "a1a6", 32764},          // mate in 2
                      MateCase{"r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1B1R b kq - 0 1", 7, "f8c5",
                               32762},                                                          // mate in 3
                      MateCase{"r1bqkb1r/pppp1ppp/2n2n2/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 4 4", 2, "h5f7",
                               32766}));

TEST_F(Search, IsDeterministic) {
  const char* fen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
  Result a = run(fen, 5), b = run(fen, 5);
  EXPECT_EQ(a.move, b.move);
  EXPECT_EQ(a.value, b.value);
  EXPECT_EQ(a.nodes, b.nodes);
  EXPECT_GT(a.nodes, 0);
}

TEST_F(Search, OneLegalMoveStopsAfterTwoIterations) {
  Result r = run("7k/8/8/8/8/8/6q1/K7 w - - 0 1", 20);  // only Kb1... the king has one square
  EXPECT_EQ(r.move, "a1b1");
  EXPECT_EQ(iteration, 3);
}

TEST_F(Search, MatesAreFoundThroughAFullTable) {
  // Fill the table with entries of other positions first.
  run("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 6);
  setup_fen("kbK5/pp6/1P6/8/8/8/8/R7 w - - 0 1");
  max_it = 6;
  int i = search();
  max_it = MAX_PLY;
  char t[6];
  coord_text(movelist[i], t);
  EXPECT_STREQ(t, "a1a6");
  EXPECT_EQ(bestv[0], 32764);
}

struct TacticCase {
  const char* fen;
  int depth;
  const char* move;
};
void PrintTo(const TacticCase& c, std::ostream* out) { *out << c.move << " in " << c.fen; }
class SearchTactics : public Search, public ::testing::WithParamInterface<TacticCase> {};
TEST_P(SearchTactics, FindsTheMove) {
  Result r = run(GetParam().fen, GetParam().depth);
  EXPECT_EQ(r.move, GetParam().move) << GetParam().fen << " value " << r.value << " nodes " << r.nodes;
}
INSTANTIATE_TEST_SUITE_P(Cases, SearchTactics,
                         ::testing::Values(TacticCase{"4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1", 3, "d2d5"},  // a free queen
                                           TacticCase{"4k3/8/8/8/8/2q5/8/1N2K3 w - - 0 1", 3, "b1c3"},  // an undefended queen
                                           TacticCase{"r3k3/8/8/1N6/8/8/8/4K3 w - - 0 1", 4, "b5c7"}));  // the fork

TEST_F(Search, PawnHashChangesNothing) {
  // Two searches with different root tables, then the same search without the pawn hash.
  run("r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8", 4);
  const char* fen = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
  Result with = run(fen, 5);
  int saved = phash_on;
  phash_on = 0;
  Result without = run(fen, 5);
  phash_on = saved;
  EXPECT_EQ(with.move, without.move);
  EXPECT_EQ(with.value, without.value);
  EXPECT_EQ(with.nodes, without.nodes);
}

TEST_F(Search, NodeLimitStopsTheSearchWithAMove) {
  for (long limit : {300L, 20000L}) {
    setup_fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    clear_hash();
    node_limit = limit;
    max_it = MAX_PLY;
    int i = search();
    node_limit = 0;
    EXPECT_GT(i, 0);
    EXPECT_LE(nodes, limit + 2 * MAX_PLY) << limit;  // at most the moves of one make per ply past it
  }
}

// After the first new best of an iteration each root move is placed before the first later
// one that took fewer nodes: the next iteration starts with the moves that needed the most work.
TEST_F(Search, RootMovesAreOrderedByTheirNodes) {
  run("r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP2BPPP/R2QKB1R w KQ - 0 9", 6);
  int moves = lndx[1] - 1, inversions = 0;
  ASSERT_GT(moves, 20);
  // Position 1 is the best move; a displaced best may stand right behind it.
  for (int k = 4; k <= moves; k++) inversions += root_records[k].nodes_iteration > root_records[k - 1].nodes_iteration;
  EXPECT_LE(inversions, 1);
}

TEST_F(Search, MultiPvKeepsTheBestMovesInOrder) {
  setup_fen("6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1");
  clear_hash();
  kvarmode = 3;
  max_it = 5;
  int i = search();
  kvarmode = 1;
  max_it = MAX_PLY;
  ASSERT_GT(i, 0);
  char t[6];
  coord_text(movelist[i], t);
  EXPECT_STREQ(t, "a1a8");
  EXPECT_EQ(bestv[0], 32766);
}

TEST_F(Search, TimeBudgetEndsTheSearchWithAMove) {
  // A protocol budget of a fixed 20 centiseconds per move.
  setup_fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  clear_hash();
  int saved_post = post;
  protocol_mode = 1;
  post = 0;
  inter = 0;  // no interface talks to it: the test's standard input may be at its end
  fixed_time = 20;
  max_it = MAX_PLY;
  int i = search();
  fixed_time = 0;
  protocol_mode = 0;
  post = saved_post;
  inter = 1;
  EXPECT_GT(i, 0);
  EXPECT_LT(iteration, MAX_PLY);
  EXPECT_GT(PV_len[0], 0);
}

TEST_F(Search, StatisticsSwitchChangesNothing) {
  // With switches s and rfpv the new best lines are lengthened from the table during the search.
  const char* fen = "kbK5/pp6/1P6/8/8/8/8/R7 w - - 0 1";
  Result quiet = run(fen, 5);
  sw_statistics = 1;
  swrfpv = 1;
  Result shown = run(fen, 5);
  sw_statistics = 0;
  swrfpv = 0;
  EXPECT_EQ(shown.move, "a1a6");
  EXPECT_EQ(shown.value, quiet.value);
  EXPECT_EQ(shown.nodes, quiet.nodes);
}

TEST_F(Search, NoLegalMoveGivesNoMove) {
  setup_fen("7k/5Q2/6K1/8/8/8/8/8 b - - 0 1");
  EXPECT_EQ(search(), 0);
}

TEST_F(Search, TakesAFreePiece) {
  Result r = run("4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1", 3);
  EXPECT_EQ(r.move, "d2d5");
}

}  // namespace
