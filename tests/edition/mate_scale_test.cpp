// The two editions' mate scales: value texts, the transposition table's ply adjustment, the
// shared scale of the files both editions read, and a learning record read by the other edition.
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <ostream>

#include "base/game_record.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/search_data.h"
#include "edition_support.h"
#include "engine_test_support.h"
#include "process_driver.h"
#include "search/hash_table.h"
#include "search/learn_file.h"
#include "search/search_vars.h"

namespace {

struct EditionValue {
  // Also used as a flag in the case names: a value other than zero is the older edition.
  int edition;
  VALUE value;
  const char* text;
};
void PrintTo(const EditionValue& c, std::ostream* os) { *os << (c.edition ? "old_" : "uci_") << c.value; }

class ValueTextTest : public ::testing::TestWithParam<EditionValue> {
 protected:
  void TearDown() override { choose_edition(EDITION_MIRKOLUCI); }
};

TEST_P(ValueTextTest, ShowsMatesAndPawns) {
  choose_edition(GetParam().edition);
  EXPECT_STREQ(valstr(GetParam().value), GetParam().text);
}

// The older scale has 64 points a ply: 32639 = 32767 - 2 * 64 is a mate in one ply, 32511 = 32767
// - 4 * 64 one in three plies and so M2. MirkolUCI's scale has one point a ply, so M2 is 32764.
// 16383 is the largest material value on both, 16383 / 64 = 255.98 pawns.
INSTANTIATE_TEST_SUITE_P(
    Texts, ValueTextTest,
    ::testing::Values(EditionValue{EDITION_OLD_CONSOLE, 32639, "  M1  "}, EditionValue{EDITION_OLD_CONSOLE, 32511, "  M2  "},
                      EditionValue{EDITION_OLD_CONSOLE, 16383, "255.98"}, EditionValue{EDITION_OLD_CONSOLE, 16447, "  M127 "},
                      EditionValue{EDITION_OLD_CONSOLE, -32575, " -M1  "}, EditionValue{EDITION_OLD_CONSOLE, -32703, " -M0  "},
                      EditionValue{EDITION_MIRKOLUCI, 32766, "  M1  "}, EditionValue{EDITION_MIRKOLUCI, 32764, "  M2  "},
                      EditionValue{EDITION_MIRKOLUCI, 16383, "255.98"}, EditionValue{EDITION_MIRKOLUCI, -32765, " -M1  "}),
    [](const auto& i) {
      std::string n = std::string(i.param.edition ? "old_" : "uci_") + std::to_string(i.param.value);
      // Test names may hold only letters, digits and underscores, so the minus sign becomes an m:
      // "uci_m32765".
      for (char& c : n)
        if (c == '-') c = 'm';
      return n;
    });

struct ScaleCase {
  VALUE old_value, shared;
};
void PrintTo(const ScaleCase& c, std::ostream* os) { *os << c.old_value << "_" << c.shared; }

class SharedScaleTest : public ::testing::TestWithParam<ScaleCase> {
 protected:
  void SetUp() override { choose_edition(EDITION_OLD_CONSOLE); }
  void TearDown() override { choose_edition(EDITION_MIRKOLUCI); }
};

// Each pair is checked in both directions, so a value written to a shared file and read again
// comes back unchanged.
TEST_P(SharedScaleTest, OldValuesOnMirkolUcisScale) {
  EXPECT_EQ(value_to_shared_scale(GetParam().old_value), GetParam().shared);
  EXPECT_EQ(value_from_shared_scale(GetParam().shared), GetParam().old_value);
}

// A mate n plies away from the entry: the old scale ZV - 64 (n + 1), MirkolUCI's ZV - n.
INSTANTIATE_TEST_SUITE_P(Mates, SharedScaleTest,
                         ::testing::Values(ScaleCase{32639, 32766}, ScaleCase{32511, 32764}, ScaleCase{-32703, -32767},
                                           ScaleCase{-32575, -32765}, ScaleCase{16447, 32513}, ScaleCase{300, 300},
                                           ScaleCase{-16383, -16383}, ScaleCase{0, 0}));

TEST(SharedScale, DeepMirkolMatesAndHugeValuesStayInTheOldRange) {
  choose_edition(EDITION_OLD_CONSOLE);
  // The plain formula gives 32767 - 64 * 256 = 16383 here, which would read as material; the
  // result is held at the lowest mate value instead.
  EXPECT_EQ(value_from_shared_scale(32512), 16447);   // 255 plies: the deepest old mate
  EXPECT_EQ(value_from_shared_scale(-32512), -16447);
  // 20000 lies above the largest material value of the older scale but is no mate on the shared
  // one, so it is held at 16383.
  EXPECT_EQ(value_from_shared_scale(20000), 16383);   // material, never a mate
  EXPECT_EQ(value_from_shared_scale(-20000), -16383);
  choose_edition(EDITION_MIRKOLUCI);
  // MirkolUCI's own scale is the shared one, so both conversions leave values alone.
  EXPECT_EQ(value_to_shared_scale(32600), 32600);
  EXPECT_EQ(value_from_shared_scale(20000), 20000);
}

// A mate stored at one ply and found at another is measured from the root at each.
struct PlyCase {
  // mate_plies counts from the node itself, not from the root.
  int edition, store_ply, probe_ply, mate_plies;
};
void PrintTo(const PlyCase& c, std::ostream* os) {
  *os << (c.edition ? "old" : "uci") << "_" << c.store_ply << "_" << c.probe_ply << "_" << c.mate_plies;
}

class HashMateTest : public ::testing::TestWithParam<PlyCase> {
 protected:
  void SetUp() override {
    tables_init(0);
    // The edition is chosen before the hash table is made, so table and scores belong to the same
    // edition.
    choose_edition(GetParam().edition);
    HashConfig(4096);
  }
  void TearDown() override {
    free_hashtabs();
    choose_edition(EDITION_MIRKOLUCI);
  }
  // The root position as the node at ply p.
  void at_ply(int p) {
    // The root's node data and en passant square are copied, so the position is the same at both
    // plies and only the distance from the root differs.
    node_stack[p] = node_stack[0];
    node = &node_stack[p];
    node->depth = 5;
    jntk = p;
    epsq[p] = epsq[0];
    alpha[p] = -ZV;
    beta[p] = ubeta[p] = ZV;
    if (p == 1) alpha[p] = 0, beta[p] = ubeta[p] = 1;  // a root move on a wider window is searched
    // No value and no best move yet, so a value found in bestv after the probe can only have come
    // from the table.
    bestv[p] = -ZV;
    bstmv[p] = -1;
    hashmv[p] = 0;
  }
};

TEST_P(HashMateTest, AMateKeepsItsDistanceFromTheNode) {
  const PlyCase& c = GetParam();
  setup_any("6k1/8/6K1/8/8/8/8/R7 w - - 0 1");
  at_ply(c.store_ply);
  EXPECT_EQ(probe_hash(), 0);
  for (bool winning : {true, false}) {
    // The table is emptied for each sign, so the losing case cannot be answered by the winning
    // entry.
    clear_hash();
    at_ply(c.store_ply);
    probe_hash();
    // mated_at_ply gives the score of a side mated that many plies from the root, and its negative
    // is the winner's score. In the older case 3, 1, 5 the mate is stored as 32767 - 9 * 64 =
    // 32191 and must be found at ply 1 as 32767 - 7 * 64 = 32319.
    VALUE at_store = -mated_at_ply(c.store_ply + c.mate_plies);
    bestv[c.store_ply] = winning ? at_store : -at_store;
    store_hash(c.store_ply);
    at_ply(c.probe_ply);
    ASSERT_EQ(probe_hash(), 1) << winning;
    VALUE expected = -mated_at_ply(c.probe_ply + c.mate_plies);
    EXPECT_EQ(bestv[c.probe_ply], winning ? expected : -expected) << winning;
  }
  // The global ply and node pointer go back to the root for the tests that follow.
  jntk = 0;
  node = &node_stack[0];
}

INSTANTIATE_TEST_SUITE_P(Plies, HashMateTest,
                         ::testing::Values(PlyCase{EDITION_OLD_CONSOLE, 0, 0, 1}, PlyCase{EDITION_OLD_CONSOLE, 3, 1, 5},
                                           PlyCase{EDITION_OLD_CONSOLE, 2, 9, 3}, PlyCase{EDITION_OLD_CONSOLE, 12, 30, 17},
                                           PlyCase{EDITION_MIRKOLUCI, 3, 1, 5}, PlyCase{EDITION_MIRKOLUCI, 2, 9, 3}),
                         [](const auto& i) {
                           const PlyCase& c = i.param;
                           return std::string(c.edition ? "old" : "uci") + "_" + std::to_string(c.store_ply) + "_" +
                                  std::to_string(c.probe_ply) + "_" + std::to_string(c.mate_plies);
                         });

// A learning record written by one edition gives the same mate distance in the other.
class LearnAcrossEditions : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    tables_init(0);
    saved_ = std::filesystem::current_path();
    // The learning file is written and read in the current directory, so each case gets an empty
    // one.
    std::filesystem::current_path(dir_.path);
  }
  void TearDown() override {
    // Leaves the directory before dir_ is destroyed, which happens only after TearDown.
    std::filesystem::current_path(saved_);
    free_hashtabs();
    choose_edition(EDITION_MIRKOLUCI);
  }
  TempDir dir_;
  std::filesystem::path saved_;
};

TEST_P(LearnAcrossEditions, MateInTwoStaysMateInTwo) {
  // Works because the two editions are numbered 0 and 1.
  int writer = GetParam(), reader = 1 - writer;
  choose_edition(writer);
  HashConfig(4096);
  setup_any("7k/8/5K2/8/8/8/8/6R1 w - - 0 1");
  movelist[1] = find_move("f6f7");
  // The king move, the reply and the rook's mate make three plies. That is 32511 when the older
  // edition writes and 32764 when MirkolUCI does.
  bestv[0] = -mated_at_ply(3);  // mate in two
  iteration = 6;
  zugnr = 1;
  ASSERT_EQ(write_learn(1), 0);
  // The writer's table is dropped, so the value found later can only come from the learning file.
  free_hashtabs();
  choose_edition(reader);
  HashConfig(4096);
  setup_any("7k/8/5K2/8/8/8/8/6R1 w - - 0 1");
  swlearn = 1;
  read_learn();
  int v = 0;
  ASSERT_EQ(get_hash_value(&v), 1);
  // The reader must find the distance on its own scale, so the number differs from the writer's
  // while the text is the same M2.
  EXPECT_EQ(v, -mated_at_ply(3));
  EXPECT_STREQ(valstr(v), "  M2  ");
}

INSTANTIATE_TEST_SUITE_P(Writers, LearnAcrossEditions, ::testing::Values(EDITION_MIRKOLUCI, EDITION_OLD_CONSOLE),
                         [](const auto& i) { return std::string(i.param ? "msmirkol_writes" : "mirkoluci_writes"); });

}  // namespace
