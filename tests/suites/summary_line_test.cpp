// The summary file as the engine's moves write it: the position lines and the totals for the
// suite kinds, with the search's results set by the test.
#include <gtest/gtest.h>

#include <ctime>
#include <sstream>
#include <string>
#include <vector>

#include "base/game_record.h"
#include "board/board.h"
#include "board/search_data.h"
#include "clock/time_control.h"
#include "game/engine_move.h"
#include "message_catcher.h"
#include "notation/target_moves.h"
#include "notation_support.h"
#include "positions/position_source.h"
#include "search/search_driver.h"
#include "search/search_limits.h"
#include "shared/game_state.h"
#include "shared/run_mode.h"
#include "suite_support.h"
#include "suites/test_summary.h"

namespace {

const char START[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

struct Position {
  const char* targets;  // coordinates, blank-separated
  bool avoid;
  const char* played;
  const char* ranked;   // the final root order of the search, best first
  int solve_secs;       // when the best move was found, after the move's start
  int points;           // position_points
};

struct SummaryCase {
  const char* name;
  const char* cmd;       // the command file's name: the suite kind
  int abstim;
  std::vector<Position> positions;
  std::vector<std::string> texts;  // in this order in the file
};
void PrintTo(const SummaryCase& c, std::ostream* out) { *out << c.name; }

class SummaryFile : public ::testing::TestWithParam<SummaryCase> {
 protected:
  void SetUp() override {
    setup_position(START);
    suite_init();
    summary_line[0] = 0;
  }
  // One engine move's line, with the search's results as a search of depth 5 leaves them.
  void write_line(const Position& p, int number) {
    std::vector<MOVE> ranked;
    for (const std::string& w : words(p.ranked)) ranked.push_back(legal_move(w));
    MOVE played = legal_move(p.played);
    seeked_movcnt = 0;
    for (const std::string& w : words(p.targets)) target_moves[seeked_movcnt++] = legal_move(w);
    target_avoid = p.avoid;
    // A stale root list beyond the moves of this search.
    for (int i = 1; i < 10; i++) movelist[i] = legal_move("e2e4");
    for (size_t i = 0; i < ranked.size(); i++) movelist[i + 1] = ranked[i];
    mvtot = int(ranked.size());
    nmoves[0] = mvtot;
    summary_keep_root_moves(nmoves[0], mvtot);
    move_start = int(std::time(nullptr));
    best_found_time = move_start + p.solve_secs;
    best_found_iteration = 3;
    last_value = 64;
    last_search_nodes = 1000;
    displayed_depth = 5;
    nmoves[0] = 20;  // the game-level moves after the search count here too: not in the line
    max_it = 5;
    total_time = 0;
    last_game_move = played;
    position_number = number;
    position_points = p.points;
    summary_position_line();
  }
};

TEST_P(SummaryFile, LinesAndTotals) {
  const SummaryCase& c = GetParam();
  InTempDir tmp;
  std::snprintf(cmd_file_name, sizeof cmd_file_name, "%s", tmp.path(c.cmd).c_str());
  abstimlimit = c.abstim;
  ASSERT_NE(open_summary(), nullptr);
  int n = 0;
  for (const Position& p : c.positions) write_line(p, ++n);
  summary_totals();
  EXPECT_EQ(summary_file, nullptr);
  std::string name = tmp.path(c.cmd);
  name = name.substr(0, name.rfind('.')) + ".sum";
  std::string text = tmp.dir().read(name.substr(name.rfind('/') + 1));
  EXPECT_EQ(text.rfind(name + "\n", 0), 0u) << text;
  size_t at = 0;
  for (const std::string& t : c.texts) {
    size_t found = text.find(t, at);
    ASSERT_NE(found, std::string::npos) << "missing \"" << t << "\" in\n" << text;
    at = found + t.size();
  }
  abstimlimit = 0;
}

const char HEADER[] = "  No   Loesng  Zug      Wert  Stllngn   n/s   Tf/Ast    Sek. it  best  LsZt Pkt.\n\n";

INSTANTIATE_TEST_SUITE_P(
    Kinds, SummaryFile,
    ::testing::Values(
        // Every column of a solved and an unsolved line; the best times start at abstimlimit,
        // so S = 30 + 14 x 60 and the Kaufman value is 2430 - (L(870) - L(1)) / 50.
        SummaryCase{"Bt",
                    "bt.cmd",
                    60,
                    {{"e2e4", false, "e2e4", "e2e4 d2d4", 30, 1}, {"d2d4", false, "e2e4", "e2e4 d2d4", 0, 1}},
                    {HEADER, "   1:  e2-e4   ok       1.00      1000      0  5/ 2( 2)    0  3  0:30  0:30   1\n",
                     "   2:  d2-d4  e2-e4     1.00      1000      0  5/ 2( 2)    0  3  0:00  0:00  - \n",
                     "\n        2000 Stlng     0 n/s  0 Sek. 0:00:00   30 Sek. best\n",
                     "\n        0:00:30 Loesezeit  1 Punkte von 2  50% ", "\n\t2450 BT-ELO-punkte",
                     "\n\tKaufman-Wertung: T=1, S=870 Sek., 1843 ELO\n\n"}},
        SummaryCase{"BkThirdRank",
                    "bk.cmd",
                    0,
                    {{"e2e4", false, "a2a3", "a2a3 b2b3 e2e4 d2d4", 0, 1}},
                    {"   1:  e2-e4  a2-a3  ", " 0.33\n", "0.33 Punkte  33% \n"}},
        // Only the moves of the last search count: the stale e2-e4 behind them does not.
        SummaryCase{"BkOnlyExistingRanks",
                    "bk.cmd",
                    0,
                    {{"e2e4", false, "a2a3", "a2a3 b2b3", 0, 1}},
                    {"   1:  e2-e4  a2-a3  ", "  - \n", "0.00 Punkte  0% \n"}},
        SummaryCase{"BkAvoidGivesNoPartialPoints",
                    "bk.cmd",
                    0,
                    {{"a2a3", true, "a2a3", "a2a3 b2b3 e2e4", 0, 1}},
                    {"   1: ?a2-a3  a2-a3  ", "  - \n", "0.00 Punkte  0% \n"}},
        SummaryCase{"BkSolved", "bk.cmd", 0, {{"e2e4", false, "e2e4", "e2e4", 0, 1}}, {" 1.00\n", "1.00 Punkte  100% \n"}},
        SummaryCase{"AvoidNotPlayedIsSolved",
                    "x.cmd",
                    0,
                    {{"d2d4 c2c4", true, "e2e4", "e2e4", 0, 1}},
                    {"   1: ?d2-d4   ok    ", "   1\n      ?c2-c4  \n", "1 Punkte von 1  100% "}},
        SummaryCase{"OtherSolutionsFollow",
                    "x.cmd",
                    0,
                    {{"e2e4 d2d4 g1f3", false, "d2d4", "d2d4", 0, 1}},
                    {"   1:  d2-d4   ok    ", "   1\n       e2-e4  \n       g1-f3  \n"}},
        SummaryCase{"NoTargets",
                    "x.cmd",
                    0,
                    {{"", false, "e2e4", "e2e4", 0, 1}},
                    {"   1:  -----  e2-e4     1.00", "0:00    \n", "0 Punkte von 1  0% "}},
        SummaryCase{"TtBonus", "tt.cmd", 0, {{"e2e4", false, "e2e4", "e2e4", 125, 10}}, {"  2:05  2:05   9\n", "9 Punkte von 10  90% "}},
        SummaryCase{"YazWithoutLimit", "yaz.cmd", 0, {{"e2e4", false, "e2e4", "e2e4", 125, 4}}, {"   4\n", "4 Punkte von 4  100% "}},
        SummaryCase{"YazBeyondTheLimit", "yaz.cmd", 60, {{"e2e4", false, "e2e4", "e2e4", 125, 4}}, {"   0\n", "0 Punkte von 4  0% "}},
        SummaryCase{"Bs2830",
                    "bs2830.cmd",
                    0,
                    {{"e2e4", false, "e2e4", "e2e4", 1500, 1}, {"e2e4", false, "e2e4", "e2e4", 1500, 1}},
                    {"0:50:00 Loesezeit  2 Punkte von 2  100% ", "\n\t2792 BS2830-ELO-punkte, 2822 BS2830-k\n"}},
        // T = 10 + 14 x 60 = 850; 2875 - L(850) x 250 / 10000.
        SummaryCase{"Kaufmn",
                    "kaufmn.cmd",
                    60,
                    {{"e2e4", false, "e2e4", "e2e4", 10, 1}},
                    {"\n\tKaufman-Wertung: T=850 Sek., 2143 ELO\n\n"}},
        SummaryCase{"NoPositionAtAll", "x.cmd", 0, {}, {"0 Punkte von 0  0% \n"}}),
    [](const ::testing::TestParamInfo<SummaryCase>& p) { return std::string(p.param.name); });

// The settings changed during the run head the file, cut into lines of 69 characters; a
// kaufmn suite makes the search stop at the solution.
TEST(SummaryHeader, ModificationsAndTheStopAtTheSolution) {
  suite_init();
  InTempDir tmp;
  std::snprintf(cmd_file_name, sizeof cmd_file_name, "%s", tmp.path("kaufmn.cmd").c_str());
  std::string modified(100, 'm');
  std::snprintf(summary_line, sizeof summary_line, "%s", modified.c_str());
  ASSERT_NE(open_summary(), nullptr);
  EXPECT_EQ(stop_at_solution, 1);
  summary_totals();
  EXPECT_EQ(stop_at_solution, 0);
  summary_line[0] = 0;
  std::string text = tmp.dir().read("kaufmn.sum");
  EXPECT_NE(text.find("\nModif.: " + std::string(69, 'm') + "\n        " + std::string(31, 'm') + std::string(38, ' ') + "\n"),
            std::string::npos)
      << text;
}

// Without a command file the summary is summary.sum; a summary that cannot be made says so.
TEST(SummaryHeader, NamesAndFailures) {
  suite_init();
  InTempDir tmp;
  cmd_file_name[0] = 0;
  ASSERT_NE(open_summary(), nullptr);
  EXPECT_STREQ(cmd_file_name, "summary.mrk");
  summary_totals();
  EXPECT_TRUE(tmp.dir().has("summary.sum"));
  std::snprintf(cmd_file_name, sizeof cmd_file_name, "%s", tmp.path("missing/bt.cmd").c_str());
  MessageCatcher catcher;
  EXPECT_EQ(open_summary(), nullptr);
  EXPECT_NE(catcher.shown().find("can't open " + tmp.path("missing/bt.sum")), std::string::npos);
  cmd_file_name[0] = 0;
}

// A summary still open when the next game starts (its switch went off) is closed without
// totals: nothing of it is lost and no file is left open.
TEST(SummaryHeader, DroppedWhenTheSwitchWentOff) {
  suite_init();
  InTempDir tmp;
  cmd_file_name[0] = 0;
  ASSERT_NE(open_summary(), nullptr);
  drop_summary();
  EXPECT_EQ(summary_file, nullptr);
  std::string text = tmp.dir().read("summary.sum");
  EXPECT_FALSE(text.empty());
  drop_summary();  // none open: nothing happens
  EXPECT_EQ(summary_file, nullptr);
}

}  // namespace
