// A console ponder search stopped by a typed line goes on as the engine's search when the
// expected move was played: the node count continues and the depth comes sooner.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "base/key_input.h"
#include "base/move_text.h"
#include "base/run_flags.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "board/make_move.h"
#include "board/search_data.h"
#include "engine_test_support.h"
#include "search/hash_table.h"
#include "search/learn_file.h"
#include "search/search_driver.h"
#include "search/search_limits.h"
#include "search/search_output.h"
#include "search/search_root.h"

namespace {

constexpr const char* PONDERED = "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP2BPPP/R2QKB1R w KQ - 0 9";
constexpr const char* OTHER = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

long stop_at_nodes;
int stop_after_iteration;
bool line_typed() { return nodes > stop_at_nodes; }
bool nothing_typed() { return false; }
bool next_iteration_began() { return iteration > stop_after_iteration; }

// Where the typed line meets the ponder search.
struct CutCase {
  const char* name;
  long after;                  // nodes before the line
  bool (*where)();             // and the place of the poll that reads it
};
void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }
bool deep_in_the_tree() { return jntk >= 4; }
bool at_the_root() { return jntk == 0; }
bool in_a_root_research() { return research[0] != 0 && jntk >= 2; }
const CutCase* cut;
bool line_typed_there() { return nodes > cut->after && cut->where(); }

struct Searched {
  int result;
  long nodes;
  int depth;  // the last iteration finished
  std::string move;
};

Searched outcome(int r) {
  char t[6] = "";
  if (r > 0) coord_text(movelist[r], t);
  return {r, nodes, iteration - 1, t};
}

class ResumedSearch : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine_init();
    create_search_table();
  }
  static void TearDownTestSuite() { free_hashtabs(); }
  void SetUp() override {
    saved_keys = ponder_keys;
    saved_pbfreq = pbfreq;
    saved_average = average_rate;
    time_control_on = 0;
    fixed_time = 0;
    node_limit = 0;
    protocol_mode = 0;
  }
  void TearDown() override {
    ponder_keys = saved_keys;
    pbfreq = saved_pbfreq;
    average_rate = saved_average;
    inpb = 0;
    fresh_search = 1;
    max_it = MAX_PLY;
  }

  static void clear_tables() {
    clear_hash();
    init_history();
  }

  // The ponder search on fen until the typed line ends it after `after` nodes.
  static Searched ponder(const char* fen, long after) {
    setup_fen(fen);
    clear_tables();
    stop_at_nodes = after;
    ponder_keys = line_typed;
    inpb = 1;
    int r = search();
    return outcome(r);
  }

  // The engine's search once the expected move came: the front end builds the game's moves on
  // the search board first, and the search goes on to the end of the interrupted iteration.
  static Searched engine_search(int depth, bool resumed) {
    ponder_keys = nothing_typed;
    inpb = 0;
    long searched = nodes;
    gen_game_moves();
    init_db();
    nodes = searched;
    fresh_search = resumed ? 0 : 1;
    max_it = depth + 1;
    return outcome(search());
  }

  bool (*saved_keys)() = nullptr;
  int saved_pbfreq = 2;
  long saved_average = 0;
};

// The best move's line is a line of legal moves from the root.
void expect_legal_line(const char* fen) {
  setup_fen(fen);
  for (int i = 0; i < PV_len[0]; i++) {
    char t[6];
    coord_text(PV[0][i], t);
    ASSERT_TRUE(make_coords(t)) << "move " << i + 1 << " " << t;
  }
}

// With a poll at every node the ponder search interrupted anywhere and resumed is the same
// search as the one that was not interrupted: the same nodes and root records when the next
// iteration begins.
class ResumedPonderSearch : public ResumedSearch, public ::testing::WithParamInterface<CutCase> {};

TEST_P(ResumedPonderSearch, IsTheSearchThatWasNotInterrupted) {
  pbfreq = 1 << 30;
  stop_after_iteration = 7;
  setup_fen(PONDERED);
  clear_tables();
  ponder_keys = next_iteration_began;
  inpb = 1;
  ASSERT_EQ(search(), -1);
  long whole_nodes = nodes;
  int moves = lndx[1] - 1;
  std::vector<MOVE> whole_moves(movelist + 1, movelist + 1 + moves);
  std::vector<ROOT_RECORD> whole(root_records + 1, root_records + 1 + moves);

  cut = &GetParam();
  setup_fen(PONDERED);
  clear_tables();
  ponder_keys = line_typed_there;
  inpb = 1;
  ASSERT_EQ(search(), -1);
  ASSERT_LE(iteration, stop_after_iteration) << "the line came too late";
  long cut_nodes = nodes;
  // The line was a command; the ponder search goes on once the game's moves were built.
  ponder_keys = next_iteration_began;
  gen_game_moves();
  init_db();
  nodes = cut_nodes;
  average_rate = 1;
  fresh_search = 0;
  ASSERT_EQ(search(), -1);
  EXPECT_EQ(nodes, whole_nodes);
  ASSERT_EQ(lndx[1] - 1, moves);
  for (int i = 0; i < moves; i++) {
    EXPECT_EQ(movelist[i + 1], whole_moves[size_t(i)]) << i + 1;
    EXPECT_EQ(root_records[i + 1].nodes_iteration, whole[size_t(i)].nodes_iteration) << i + 1;
    EXPECT_EQ(root_records[i + 1].value, whole[size_t(i)].value) << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Cuts, ResumedPonderSearch,
                         ::testing::Values(CutCase{"DeepInTheTree", 150000, deep_in_the_tree},
                                           CutCase{"AtTheRoot", 60000, at_the_root},
                                           CutCase{"InARootReSearch", 1000, in_a_root_research}),
                         [](const ::testing::TestParamInfo<CutCase>& p) { return std::string(p.param.name); });

// Once the expected move came, the engine's search goes on from the ponder search: its count
// continues, it finishes the interrupted iteration with a legal line, and it gets there in far
// fewer nodes than a fresh search.
TEST_F(ResumedSearch, GoesOnAsTheEnginesSearch) {
  Searched p = ponder(PONDERED, 150000);
  ASSERT_EQ(p.result, -1);
  int depth = iteration;
  ASSERT_GE(depth, 5);
  Searched resumed = engine_search(depth, true);
  ASSERT_GT(resumed.result, 0);
  EXPECT_EQ(resumed.depth, depth);
  EXPECT_GT(resumed.nodes, p.nodes);
  MOVE best = movelist[resumed.result];
  expect_legal_line(PONDERED);
  EXPECT_EQ(PV[0][0] & 0xffff01ffu, best & 0xffff01ffu);
  setup_fen(PONDERED);
  clear_tables();
  Searched fresh = engine_search(depth, false);
  EXPECT_EQ(fresh.depth, depth);
  EXPECT_LT(resumed.nodes - p.nodes, fresh.nodes / 2);
}

// The opponent thought long while the ponder search searched few nodes (the rate fell below
// four fifths of the average): the time already searched counts at the average rate.
TEST_F(ResumedSearch, CountsThePonderTimeAtTheAverageRate) {
  Searched p = ponder(PONDERED, 150000);
  int depth = iteration;
  search_start -= 600;
  average_rate = 50000;  // 150000 nodes: three seconds
  long before = long(std::time(nullptr));
  ASSERT_GT(engine_search(depth, true).result, 0);
  long credited = before - search_start;
  EXPECT_GE(credited, p.nodes / 50000 - 1);
  EXPECT_LE(credited, p.nodes / 50000 + 1);
}

// A ponder search that went deeper than the engine's search may go ends it at once with the
// iterations it finished.
TEST_F(ResumedSearch, PastTheDepthLimitEndsAtOnce) {
  Searched p = ponder(PONDERED, 60000);
  ASSERT_GE(iteration, 5);
  std::string line_move = PV_len[0] > 0 ? std::string(move_str(PV[0][0])) : "";
  Searched resumed = engine_search(3, true);
  ASSERT_GT(resumed.result, 0);
  EXPECT_EQ(resumed.nodes, p.nodes);
  EXPECT_EQ(move_str(movelist[resumed.result]), line_move);
}

// Another position, or a kept search already used: the search starts afresh.
TEST_F(ResumedSearch, StartsAfreshWhenTheKeptSearchDoesNotFit) {
  setup_fen(OTHER);
  clear_tables();
  Searched fresh = engine_search(5, false);
  ponder(PONDERED, 20000);
  setup_fen(OTHER);
  clear_tables();
  Searched other = engine_search(5, true);
  EXPECT_EQ(other.nodes, fresh.nodes);
  EXPECT_EQ(other.move, fresh.move);
  EXPECT_EQ(fresh_search, 1);
}

TEST_F(ResumedSearch, IsResumedOnlyOnce) {
  ponder(PONDERED, 20000);
  ASSERT_GT(engine_search(4, true).result, 0);
  setup_fen(PONDERED);
  clear_tables();
  Searched fresh = engine_search(4, false);
  setup_fen(PONDERED);
  clear_tables();
  Searched again = engine_search(4, true);
  EXPECT_EQ(again.nodes, fresh.nodes);
}

}  // namespace
