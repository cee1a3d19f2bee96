// The tablebase probe of the search board against the real three-men tables: the kit's answer
// on the engine's scale, the in-tree form and the root move filter of the search.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/move_text.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/make_move.h"
#include "board/search_data.h"
#include "engine_test_support.h"
#include "process_driver.h"
#include "search/search_output.h"
#include "table_support.h"
#include "tables/tb_probe.h"

namespace {

class TbProbe : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_gtb()) GTEST_SKIP() << "no tables in " << gtb_dir;
    tables_init(1024);
    use_tables(gtb_dir);
  }
};

struct ProbeCase {
  const char* name;
  const char* fen;
  int found;
  int value;
};
void PrintTo(const ProbeCase& c, std::ostream* out) { *out << c.name; }

class TbProbeFen : public TbProbe, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(TbProbeFen, GivesTheEngineValue) {
  const ProbeCase& c = GetParam();
  setup_fen(c.fen);
  int v = 12345;
  EXPECT_EQ(probe_egtb(0, jntm, &v), c.found);
  EXPECT_EQ(v, c.found ? c.value : 12345) << "nothing is written without a score";
}

INSTANTIATE_TEST_SUITE_P(
    Positions, TbProbeFen,
    ::testing::Values(ProbeCase{"KQK_mate_in_1", "8/8/8/8/8/2K5/7Q/k7 w - - 0 1", 1, 32765},
                      ProbeCase{"KQK_mated", "8/8/8/8/8/2K5/1Q6/k7 b - - 0 1", 1, -32767},
                      ProbeCase{"KQK_mated_in_1", "8/8/8/8/8/2K5/7Q/k7 b - - 0 1", 1, -32765},
                      ProbeCase{"KBK_draw", "8/8/8/8/8/2k5/8/K1B5 w - - 0 1", 1, 0},
                      ProbeCase{"KPK_black_pawn_mates", "8/8/8/8/8/1k6/2p5/K7 b - - 0 1", 1, 32765},
                      ProbeCase{"KQKR_no_table", "8/8/3k4/8/8/8/1r6/K6Q w - - 0 1", 0, 0},
                      ProbeCase{"start_position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0, 0},
                      ProbeCase{"four_queens", "k7/8/8/8/8/8/1QQQQ3/K7 w - - 0 1", 0, 0},
                      ProbeCase{"six_black_queens", "1qqqqqqk/8/8/8/8/8/8/K7 b - - 0 1", 0, 0}),
    [](const ::testing::TestParamInfo<ProbeCase>& i) { return std::string(i.param.name); });

TEST_F(TbProbe, ColourExchangedPositionGivesTheSameValue) {
  // KP-K for Black is read from the table of White's pawn with the lists swapped.
  const char* pairs[][2] = {{"8/8/8/4k3/8/8/4P3/4K3 w - - 0 1", "4k3/4p3/8/8/4K3/8/8/8 b - - 0 1"},
                            {"8/8/8/8/3k4/8/4P3/2K5 b - - 0 1", "2k5/4p3/8/3K4/8/8/8/8 w - - 0 1"},
                            {"8/1k6/8/8/3K4/8/6P1/8 w - - 0 1", "8/6p1/8/3k4/8/8/1K6/8 b - - 0 1"}};
  for (auto& p : pairs) {
    int a = 0, b = 1;
    setup_fen(p[0]);
    ASSERT_EQ(probe_egtb(0, jntm, &a), 1) << p[0];
    setup_fen(p[1]);
    ASSERT_EQ(probe_egtb(0, jntm, &b), 1) << p[1];
    EXPECT_EQ(a, b) << p[0];
  }
}

TEST_F(TbProbe, NoMoreMenThanTheLargestTable) {
  tb_men = 2;
  setup_fen("8/8/8/8/8/2K5/7Q/k7 w - - 0 1");
  int v = 7;
  EXPECT_EQ(probe_egtb(0, jntm, &v), 0);
  EXPECT_EQ(v, 7);
}

TEST_F(TbProbe, WrongPathAnswersNothing) {
  use_tables("/nonexistent/tables");
  setup_fen("8/8/8/8/8/2K5/7Q/k7 w - - 0 1");
  int v = 7;
  EXPECT_EQ(probe_egtb(0, jntm, &v), 0);
}

// A node gets the value with the material balance added, from the side to move's view.
TEST_F(TbProbe, NodeValueAddsTheBalance) {
  setup_fen("8/8/8/8/8/2k5/8/K1B5 b - - 0 1");
  ntb_probes = tbhits = 0;
  ASSERT_EQ(probe_egtb_node(), 1);
  EXPECT_EQ(bestv[0], -(256 / 64));
  setup_fen("8/8/8/8/8/2k5/8/K1B5 w - - 0 1");
  ASSERT_EQ(probe_egtb_node(), 1);
  EXPECT_EQ(bestv[0], 256 / 64);
  EXPECT_EQ(ntb_probes, 2);
  EXPECT_EQ(tbhits, 2);
}

// A mate found three plies below the root counts its distance from the root.
TEST_F(TbProbe, NodeMateIsMeasuredFromTheRoot) {
  setup_fen("8/8/8/8/8/2K5/6Q1/k7 b - - 0 1");
  for (const char* m : {"a1b1", "g2h2", "b1a1"}) {
    MOVE mv = find_move(m);
    ASSERT_NE(mv, 0u) << m;
    movelist[jntw] = mv;
    mvi[jntk] = jntw++;
    ASSERT_EQ(update_db(&movelist[mvi[jntk]]), 1) << m;
  }
  ASSERT_EQ(jntk, 3);
  ASSERT_EQ(probe_egtb_node(), 1);
  EXPECT_EQ(bestv[3], 32765 - 3);
}

TEST_F(TbProbe, NodeWithoutTablebasesIsNotProbed) {
  setup_fen("8/8/8/8/8/2k5/8/K1B5 b - - 0 1");
  ntb_probes = 0;
  tb_use = 0;
  EXPECT_EQ(probe_egtb_node(), 0);
  tb_use = 1;
  tb_men = 2;
  EXPECT_EQ(probe_egtb_node(), 0);
  EXPECT_EQ(ntb_probes, 0);
}

// With the tablebases switched off neither the root list nor the tree probes.
TEST_F(TbProbe, SwitchedOffTheSearchMakesNoProbe) {
  setup_fen("8/8/3k4/8/8/8/1r6/K6Q w - - 0 1");
  tb_use = 0;
  search_to(4);
  EXPECT_EQ(ntb_probes, 0);
  EXPECT_EQ(tbhits, 0);
  use_tables(gtb_dir);
  setup_fen("8/8/3k4/8/8/8/1r6/K6Q w - - 0 1");
  search_to(4);
  EXPECT_GT(ntb_probes, 0);
  EXPECT_GT(tbhits, 0);
}

struct FilterCase {
  const char* name;
  const char* fen;
  bool kpk_only;        // a table directory with KP-K alone
  const char* moves;    // the moves the search may choose, blank-separated
  int kept;             // moves the filter kept
  int tables_after;     // tb_use after the search
  const char* log;      // a line of the filter's
};
void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.name; }

class TbRootFilter : public TbProbe, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(TbRootFilter, KeepsTheMovesThatHoldTheValue) {
  const FilterCase& c = GetParam();
  TempDir dir;
  if (c.kpk_only) {
    std::filesystem::create_symlink(gtb_dir + "/kpk.gtb.cp4", dir.path / "kpk.gtb.cp4");
    use_tables(dir.path.string());
    ASSERT_EQ(tb_men, 3);
  }
  LogCapture log;
  setup_fen(c.fen);
  std::string best = search_to(4);
  EXPECT_NE(std::string(c.moves).find(best), std::string::npos) << best;
  EXPECT_EQ(log.count(" only "), c.kept) << log.text();
  EXPECT_EQ(tb_use, c.tables_after);
  EXPECT_NE(log.text().find(c.log), std::string::npos) << log.text();
}

INSTANTIATE_TEST_SUITE_P(
    Roots, TbRootFilter,
    ::testing::Values(
        // Ka2 alone wins fastest; Kb1, b3 and b4 draw.
        FilterCase{"KPK_one_fastest_win", "8/8/8/8/8/3k4/1P6/K7 w - - 0 1", false, "a1a2", 1, 1, "tb_purge_move2 only"},
        // Only Kf3 reaches the pawn in time.
        FilterCase{"KPK_one_drawing_move", "8/8/8/8/8/P7/6k1/K7 b - - 0 1", false, "g2f3", 1, 1, "tb_purge_move only"},
        // Every move draws: the search decides without the tables.
        FilterCase{"KBK_all_draw", "8/8/8/8/8/2k5/8/K1B5 w - - 0 1", false, "a1a2 a1b1 c1b2 c1a3 c1d2 c1e3 c1f4 c1g5 c1h6",
                   9, 0, "Cleared Hashtable"},
        // The promotions win fastest but their tables are missing.
        FilterCase{"KPK_promotion_tables_missing", "k7/2P5/1K6/8/8/8/8/8 w - - 0 1", true, "c7c8q c7c8r", 4, 0,
                   "promotion TBs seem to be missing, clearing hash, disabling TBs...\n"}),
    [](const ::testing::TestParamInfo<FilterCase>& i) { return std::string(i.param.name); });

TEST_F(TbProbe, FilteredRootReportsTheTableValue) {
  setup_fen("8/8/8/8/8/3k4/1P6/K7 w - - 0 1");
  EXPECT_EQ(search_to(3), "a1a2");
  ASSERT_EQ(tb_root_flag, 1);
  EXPECT_STREQ(uci_score(tb_root_value), "mate 25");
}

}  // namespace
