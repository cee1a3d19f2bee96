// The engine program with command files: test suites and their summaries by suite kind, the
// batch EPD analysis, and the game and engine commands at the console.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/game_record.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "notation/notation_san.h"
#include "process_driver.h"
#include "program_output.h"
#include "suite_support.h"

namespace {

const std::string engine = program_path("MirkolUCI");

// Without the opening book; the last two lines leave the game and decline another.
RunResult run_commands(const TempDir& dir, const std::string& name, const std::string& commands) {
  dir.write(name, commands + "quit\nn\n");
  return run_program(engine, {"-b", "aus", name}, "", dir.path.string(), 60000);
}

// --- Test suites.

const char SUITE[] =
    "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - bm Qxf7#; id \"1\";\n"
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#; id \"2\";\n"
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Kf1; id \"3\";\n"
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - am Kf1; id \"4\";\n";

// Each line of the suite is entered with E, without a mate search, and the engine moves.
std::string suite_commands(int depth, const std::vector<int>& lines) {
  std::string c = "max_it\n" + std::to_string(depth) + "\nsummary\n";
  for (int n : lines) c += "E\nj\nsuite.epd " + std::to_string(n) + "\nn\nG\n";
  return c;
}

struct SuiteCase {
  const char* kind;  // the command file's name
  std::vector<int> lines;
  std::vector<std::string> texts;  // in this order in the summary
};
void PrintTo(const SuiteCase& c, std::ostream* out) { *out << c.kind; }

class Suite : public ::testing::TestWithParam<SuiteCase> {};

// The searches take well under a minute in all, so every rating line sees t below 60 seconds.
TEST_P(Suite, WritesItsSummary) {
  const SuiteCase& c = GetParam();
  TempDir dir;
  dir.write("suite.epd", SUITE);
  RunResult r = run_commands(dir, c.kind, suite_commands(4, c.lines));
  EXPECT_EQ(r.exit_code, 0) << r.out;
  std::string sum = dir.read(std::string(c.kind) + ".sum");
  EXPECT_EQ(sum.rfind(std::string(c.kind) + ".sum\nMIRKOLUCI Version 3.61 auf ", 0), 0u) << sum;
  expect_in_order(sum, c.texts);
  EXPECT_EQ(count_of(sum, "\n  No   Loesng"), 1);
}

const std::vector<std::string> LINES = {"   1:  f3xf7#  ok       M1  ", "   2:  d1-d8#  ok       M1  ",
                                        "   3:  g1-f1  d1-d8#    M1  ", "   4: ?g1-f1   ok       M1  "};

INSTANTIATE_TEST_SUITE_P(
    Kinds, Suite,
    ::testing::Values(
        SuiteCase{"bs2830", {1, 2, 3, 4}, {LINES[0], LINES[1], LINES[2], LINES[3], "3 Punkte von 4  75% ",
                                           "\n\t2830 BS2830-ELO-punkte, 2830 BS2830-k\n"}},
        // Without abstimlimit the best times are 0: S = 0, T = 3 and 2430 + L(3) / 50.
        SuiteCase{"bt", {1, 2, 3, 4}, {LINES[0], LINES[3], "3 Punkte von 4  75% ", "\n\t2450 BT-ELO-punkte",
                                       "\n\tKaufman-Wertung: T=3, S=0 Sek., 2525 ELO\n"}},
        SuiteCase{"bk", {1, 2, 4}, {" 1.00\n", " 1.00\n", " 1.00\n", "3.00 Punkte  100% \n"}},
        SuiteCase{"kaufmn", {1, 2, 4}, {LINES[1], "3 Punkte von 3  100% ", "\n\tKaufman-Wertung: T=0 Sek., 2875 ELO\n"}}),
    [](const ::testing::TestParamInfo<SuiteCase>& p) { return std::string(p.param.kind); });

// The depth column of the n-th position line.
int depth_of_line(const std::string& sum, int n) {
  char tag[16];
  std::snprintf(tag, sizeof tag, "\n%4d: ", n);
  size_t at = sum.find(tag);
  if (at == std::string::npos) return -1;
  size_t slash = sum.find('/', at + 40);
  return std::atoi(sum.substr(slash - 2, 2).c_str());
}

// A kaufmn suite stops each search at the solution; shorttest once it stood two iterations
// beyond depth 7; other suites search to the limit (with the clock off: a running clock ends
// the search of a mate after iteration 2 anyway).
TEST(Suite, StopAtTheSolutionAndShorttest) {
  TempDir dir;
  dir.write("suite.epd", SUITE);
  const std::string clock_off = "n\n1000000000\n";
  run_commands(dir, "kaufmn", clock_off + suite_commands(10, {2}));
  run_commands(dir, "bt", clock_off + suite_commands(10, {2}));
  run_commands(dir, "x", clock_off + "shorttest\n" + suite_commands(12, {2}));
  EXPECT_EQ(depth_of_line(dir.read("kaufmn.sum"), 2), 2) << dir.read("kaufmn.sum");
  EXPECT_EQ(depth_of_line(dir.read("bt.sum"), 2), 9) << dir.read("bt.sum");
  EXPECT_EQ(depth_of_line(dir.read("x.sum"), 2), 7) << dir.read("x.sum");
}

// Position files: the points from the comment, the number or label from the file's name.
TEST(Suite, TtFromPositionFiles) {
  TempDir dir;
  const std::string record = "#d1d8 \n!10 Pkt\nTd1 Kg1 Bf2 Bg2 Bh2 bf7 bg7 bh7 kg8 \nR0000\nZW\n";
  dir.write("tt01.pos", record);
  dir.write("tt02.pos", record);
  dir.write("wac3.pos", "#g1f1 \n!4 PKT\nTd1 Kg1 Bf2 Bg2 Bh2 bf7 bg7 bh7 kg8 \nR0000\nZW\n");
  dir.write("tt03.pos", "#g1f1 \n!kein Wert\nTd1 Kg1 Bf2 Bg2 Bh2 bf7 bg7 bh7 kg8 \nR0000\nZW\n");
  std::string c = "max_it\n4\nsummary\n";
  for (const char* f : {"tt01", "tt02", "wac3", "tt03"}) c += std::string("E\nj\n") + f + "\nx\nn\nG\n";
  RunResult r = run_commands(dir, "tt", c);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  std::string sum = dir.read("tt.sum");
  expect_in_order(sum, {"   1:  d1-d8#  ok    ", "  10\n", "   2:  d1-d8#  ok    ", "  10\n",
                        "wac3:  g1-f1  d1-d8#", "  - \n", "   3:  g1-f1  d1-d8#", "20 Punkte von 25  80% "});
}

// The recipe of the README, line for line: the indented lines after "`wac.cmd` holds:".
std::vector<std::string> readme_recipe() {
  std::ifstream in(std::string(MIRKOL_SOURCE_DIR) + "/README.md");
  std::vector<std::string> out;
  bool started = false;
  for (std::string l; std::getline(in, l);) {
    if (!started) {
      started = l.find("`wac.cmd` holds:") != std::string::npos;
    } else if (l.rfind("    ", 0) == 0) {
      out.push_back(l.substr(4));
    } else if (!out.empty()) {
      break;
    }
  }
  return out;
}

// Three tactical positions: a back-rank mate, a queen left hanging, a knight fork.
const char WAC[] =
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#; id \"wac.001\";\n"
    "4k3/8/8/3q4/8/8/3R4/4K3 w - - bm Rxd5; id \"wac.002\";\n"
    "r3k3/8/8/1N6/8/8/8/4K3 w - - bm Nc7+; id \"wac.003\";\n";

// The README's recipe solves all three, its totals count them, and the move column shows the
// searched root moves of each search against the position's legal moves.
TEST(Suite, TheReadmeRecipeAsWritten) {
  std::vector<std::string> recipe = readme_recipe();
  ASSERT_GE(recipe.size(), 17u) << "no recipe found in the README";
  std::string cmd;
  for (const std::string& l : recipe) cmd += l + "\n";
  TempDir dir;
  dir.write("wac.epd", WAC);
  dir.write("wac.cmd", cmd);
  RunResult r = run_program(engine, {"wac.cmd"}, "", dir.path.string(), 60000);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  ASSERT_TRUE(dir.has("wac.sum")) << r.out;
  std::string sum = dir.read("wac.sum");
  EXPECT_NE(sum.find("3 Punkte von 3  100% "), std::string::npos) << sum;
  suite_init();
  std::vector<int> legal;
  std::istringstream positions(WAC);
  for (std::string line; std::getline(positions, line);) {
    set_game(line);
    gen_game_moves();
    int n = 0;
    for (int i = 1; i < zugliste_len; i++) n += (zugliste[i] & MV_BAD) ? 0 : 1;
    legal.push_back(n);
  }
  static const std::regex column(R"( ok .* (\d+)/ *(\d+)\( *(\d+)\) )");
  std::istringstream lines(sum);
  size_t k = 0;
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (!std::regex_search(line, m, column)) continue;
    ASSERT_LT(k, legal.size()) << sum;
    EXPECT_GE(std::stoi(m[2]), 1) << line;
    EXPECT_LE(std::stoi(m[2]), std::stoi(m[3])) << line;
    EXPECT_EQ(std::stoi(m[3]), legal[k]) << line;
    k++;
  }
  EXPECT_EQ(k, legal.size()) << sum;
}

// --- Batch EPD analysis.

// The position of an output line with its pv replayed: every move legal, the pm the first.
void expect_line_replays(const std::string& line) {
  SCOPED_TRACE(line);
  set_game(line);
  size_t pv = line.find("; pv");
  ASSERT_NE(pv, std::string::npos);
  std::istringstream moves(line.substr(pv + 4, line.rfind(';') - pv - 4));
  int n = 0;
  for (std::string san; moves >> san; n++) {
    gen_game_moves();
    MOVE m = 0;
    for (int i = 1; i < zugliste_len && !m; i++) {
      char text[SAN_TEXT_SIZE];
      intern_to_san(zugliste[i], text);
      if (!(zugliste[i] & MV_BAD) && san == text) m = zugliste[i];
    }
    ASSERT_NE(m, 0u) << san << " is no legal move's SAN";
    init_db();
    update_board(m);
  }
  if (line.find(" pm ") != std::string::npos) {
    EXPECT_GT(n, 0);
  }
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

TEST(Batch, OneLinePerPlayableRecord) {
  TempDir dir;
  std::string tail_record = std::string(4095, 'x') + "4k3/8/8/8/8/8/8/4K3 w - - id \"tail\";";
  std::string long_record = "4k3/8/8/8/8/8/8/4K2Q w - - c0 \"" + std::string(4062, 'c') + "\";";  // 4095 in all
  dir.write("in.epd",
            "r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - bm Qxf7#; id \"mate\";\r\n"
            "8/8/8 w - - id \"bad\";\n"
            "8/8/8/8/8/8/8/8 w - - id \"kingless\";\n"
            "4k3/pppppppp/p7/8/8/8/8/4K3 w - - id \"ninepawns\";\n"
            "4k3/8/8/8/8/8/8/4RK2 w - - id \"check\";\n" +
                tail_record + "\n" +
                "echo a group\nsvfe 4k3/8/8/8/8/8/8/4K3 w - -\nsrch 3\n"
                "7k/6Q1/6K1/8/8/8/8/8 b - - id \"mated\";\n"
                "7k/5Q2/6K1/8/8/8/8/8 b - - id \"stalemate\";\n"
                "4k3/8/8/8/8/8/8/4K1NR w - - 0 1\n"
                "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#; id \"back rank\";\n" + long_record + "\n");
  RunResult r = run_commands(dir, "cmds", "max_it\n4\nepdpfga\nin\nres\n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  std::vector<std::string> out = lines_of(dir.read("res.epd"));
  ASSERT_EQ(long_record.size(), 4095u);
  ASSERT_EQ(out.size(), 6u) << dir.read("res.epd");
  EXPECT_EQ(out[5].rfind(long_record + " pm \"", 0), 0u);
  EXPECT_EQ(out[5].back(), ';');
  EXPECT_EQ(out[0].rfind("r1bqkbnr/pppp1ppp/2n5/4p3/2B1P3/5Q2/PPPP1PPP/RNB1K1NR w KQkq - bm Qxf7#; id \"mate\"; "
                         "pm \"f3xf7# \"; acd ",
                         0),
            0u);
  EXPECT_EQ(out[0].substr(out[0].size() - 21), "; ce 32766; pv Qxf7#;");
  EXPECT_EQ(out[1], "7k/6Q1/6K1/8/8/8/8/8 b - - id \"mated\"; acd 0; ce -32767; pv;");
  EXPECT_EQ(out[2], "7k/5Q2/6K1/8/8/8/8/8 b - - id \"stalemate\"; acd 0; ce 0; pv;");
  EXPECT_EQ(out[3].rfind("4k3/8/8/8/8/8/8/4K1NR w - - 0 1 pm \"", 0), 0u);
  EXPECT_EQ(out[4].rfind("6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#; id \"back rank\"; pm \"d1-d8# \"; acd ", 0), 0u);
  for (const std::string& l : out) expect_line_replays(l);
  expect_in_order(r.out, {"nicht genau ein Koenig je Farbe", "zu viele schwarze Bauern!",
                          "Seite nicht am Zug steht im Schach", "EPD-Zeile mit mehr als 4095 Zeichen ueberlesen"});
}

TEST(Batch, FileNames) {
  TempDir dir;
  const std::string position = "4k3/8/8/8/8/8/8/4K2Q w - -\n";
  dir.write("wac.epd", position);
  run_commands(dir, "cmds",
               "max_it\n2\nepdpfga\nwac\nres\nepdpfga\nwac\nRES.EPD\nepdpfga\nwac\nres.epd.old\nepdpfga\nnone\n0\n"
               "epdpfga\nwac\n0\n");
  EXPECT_TRUE(dir.has("res.epd"));
  EXPECT_TRUE(dir.has("RES.EPD.epd"));
  EXPECT_TRUE(dir.has("res.epd.old"));
  EXPECT_FALSE(dir.has("res.epd.old.epd"));
  EXPECT_EQ(lines_of(dir.read("res.epd")).size(), 1u);
}

// The output is never the input itself, by its own name or another one.
TEST(Batch, OutputIsNotTheInput) {
  TempDir dir;
  const std::string text = "4k3/8/8/8/8/8/8/4K2Q w - - id \"kept\";\n";
  dir.write("in.epd", text);
  ASSERT_EQ(link((dir.path / "in.epd").c_str(), (dir.path / "other.epd").c_str()), 0);
  RunResult r = run_commands(dir, "cmds", "max_it\n2\nepdpfga\nin.epd\nin.epd\nepdpfga\nin.epd\nother.epd\n");
  expect_in_order(r.out, {"kann EPD-AusgabeDatei in.epd nicht oeffnen", "kann EPD-AusgabeDatei other.epd nicht oeffnen"});
  EXPECT_EQ(dir.read("in.epd"), text);
}

// With the switch summary the batch writes the summary too.
TEST(Batch, WithTheSummary) {
  TempDir dir;
  dir.write("suite.epd", SUITE);
  run_commands(dir, "bs2830", "max_it\n3\nsummary\nepdpfga\nsuite\nout\n");
  std::string sum = dir.read("bs2830.sum");
  expect_in_order(sum, {"   1:  f3xf7#  ok", "   4: ?g1-f1   ok", "3 Punkte von 4  75% ", "BS2830-ELO-punkte"});
}

// --- Commands at the console.

struct CommandCase {
  const char* name;
  const char* commands;
  std::vector<std::string> out;  // in this order on standard output
  std::vector<std::string> log;  // in this order in the main log
  std::vector<std::string> not_logged;
};
void PrintTo(const CommandCase& c, std::ostream* out) { *out << c.name; }

class Command : public ::testing::TestWithParam<CommandCase> {};

TEST_P(Command, AtTheConsole) {
  const CommandCase& c = GetParam();
  TempDir dir;
  dir.write("mirkol.rc", "logfile=true\n");
  dir.write("m2.pos", "Ta1 Bb6 ba7 bb7 ka8 lb8 Kc8 \nZW\n");  // mate in 2: Ta1-a6
  RunResult r = run_commands(dir, "cmds", std::string("max_it\n2\n") + c.commands);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  expect_in_order(r.out, c.out);
  std::string log = dir.read("mirkol1.out");
  expect_in_order(log, c.log);
  for (const std::string& t : c.not_logged) EXPECT_EQ(log.find(t), std::string::npos) << t;
}

INSTANTIATE_TEST_SUITE_P(
    Commands, Command,
    ::testing::Values(
        CommandCase{"NodeLimit", "n\n9\n-5\n10\nR\n", {"W: 0-0 0-0-0  S: 0-0 0-0-0"}, {"Fnodel:= 10\n"},
                    {"Fnodel:= 9", "Fnodel:= -5"}},
        // Three moves each: the engine's moves 1, 1, 2, 2, 3, 3.
        CommandCase{"BothSides", "beide\n-1\n500\n3\n", {}, {"ComputerZug 1 ist", "ComputerZug 3 ist ", "ComputerZug 3 ist "},
                    {"ComputerZug 4 ist"}},
        CommandCase{"MateSearch", "ms\n25\n2\nvar\n0\nms\n0\nvar\n0\n", {"max_it =    4", "max_it =   48"},
                    {"Mattsuche in 2 Zuegen ein\n"}, {"Mattsuche in 25"}},
        CommandCase{"HashOffAndOn", "hash\nhashsave\nhash\n0\n1\nhashsave\n",
                    {"Hashing aus", "keine Hash-Tabelle, hash.dmp nicht geschrieben", "Hashing ein",
                     "HashTabelle wurde in Dump-Datei geschrieben"},
                    {"Hashsize := 4096, 1 Probes\n"},
                    {}},
        CommandCase{"PawnHashOffAndOn", "phash\nphash\n1\n", {"PawnHashing aus", "PawnHashing ein"}, {"PawnHashsize := 8192\n"}, {}},
        CommandCase{"CastlingRights", "A\ne2e4\ne7e5\ne1e2\nR\n", {"W:    S: 0-0 0-0-0"}, {}, {}},
        CommandCase{"QuietCommands", "p\nbeep\n2\nreset\nremove\nR\n", {"W: 0-0 0-0-0  S: 0-0 0-0-0"}, {}, {}},
        CommandCase{"TakeBackAndForward", "A\ne2e4\ne7e5\nr\nr\nr\nv\nv\nv\n",
                    {"e7-e5   zurueckgenommen", "e2-e4   zurueckgenommen", "e2-e4   gezogen", "e7-e5   gezogen",
                     "leider schon zu Ende!"},
                    {}, {}},
        // A move after a take-back replaces the rest of the record.
        CommandCase{"NewMoveCutsTheRecord", "A\ne2e4\ne7e5\nr\nd7d5\nv\nr\nv\n",
                    {"e7-e5   zurueckgenommen", "leider schon zu Ende!", "d7-d5   zurueckgenommen", "d7-d5   gezogen"},
                    {}, {}},
        CommandCase{"EnterWithMateSearch", "E\nj\nm2.pos\nx\nj\n2\nG\n", {"Stellung laden", "du bist Matt in 2 Zuegen"},
                    {"File: m2.pos\n", "Mattsuche in 2 Zuegen ein\n"}, {}},
        // At the console the side not to move may not stand in check.
        CommandCase{"EditRefusesCheck", "edit\nC\nKe1\nke8\nTe7\nx\n.e7\nx\nR\n",
                    {"Stellung editieren", "Koenig steht im Schach!", "W:    S:  "}, {}, {}}),
    [](const ::testing::TestParamInfo<CommandCase>& p) { return std::string(p.param.name); });

}  // namespace
