// Whole games through the command interpreter of the engine program, at the console from a
// command file and in xboard mode over a pipe: the result texts, the rc file, the logs and
// the way bad input and the end of input are handled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "process_driver.h"
#include "program_output.h"

namespace {

const std::string engine = program_path("MirkolUCI");

// The console reads the commands from a file; the first line answers the question after a
// missing book (an empty line, skipped, when the book is found), the last two leave the game
// and decline another one. The search stops after three iterations.
RunResult play_console(const TempDir& dir, const std::vector<std::string>& args, const std::string& commands) {
  dir.write("cmds", "\nmax_it\n3\n" + commands + "quit\nn\n");
  std::vector<std::string> all = args;
  all.push_back("cmds");
  return run_program(engine, all, "", dir.path.string(), 60000);
}

struct GameCase {
  const char* name;
  const char* epd;            // the game's start; the engine plays the side not to move
  const char* moves;          // the opponent's moves, one a line
  std::vector<std::string> texts;
};
void PrintTo(const GameCase& c, std::ostream* out) { *out << c.name; }

class GameEnds : public ::testing::TestWithParam<GameCase> {};

TEST_P(GameEnds, WithTheResultText) {
  const GameCase& c = GetParam();
  TempDir dir;
  dir.write("mirkol.rc", "logfile=true\n");
  dir.write("start.epd", std::string(c.epd) + "\n");
  RunResult r = play_console(dir, {"start.epd"}, c.moves);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  expect_in_order(r.out, c.texts);
  EXPECT_NE(dir.read("mirkol1.out").find("EPD-File: start.epd"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameEnds,
    ::testing::Values(
        GameCase{"EngineMates", "rnbqkbnr/pppp1ppp/8/4p3/8/5P2/PPPPP1PP/RNBQKBNR w KQkq -", "g2g4\n",
                 {"g2g4\n", "du bist Matt in 1 Zug\n", "quit\n", "ich habe gewonnen\n"}},
        GameCase{"EngineIsMated", "rnbqkbnr/pppp1ppp/8/4p3/6P1/5P2/PPPPP2P/RNBQKBNR b KQkq g3", "d8h4\n",
                 {"d8h4\n", "MATT\n", "quit\n", "du hast gewonnen!\n"}},
        GameCase{"Stalemate", "k7/2K5/8/1Q6/8/8/8/8 w - -", "b5b6\n",
                 {"b5b6\n", "PATT\n", "quit\n", "unentschieden durch Patt!\n"}},
        // The engine's king can only go to and fro; its fourth move repeats the start a third time.
        GameCase{"Repetition", "6k1/4K2p/7P/8/8/8/8/R7 w - -", "a1a2\na2a1\na1a2\na2a1\n",
                 {"a2a1\n", "REMIS durch Stellungswiederholung Zuege 0 und 2\n", "quit\n",
                  "Remis durch 3x Stellungswiederholung!\n"}},
        GameCase{"FiftyMoves", "k7/8/1K6/8/8/8/8/7R w - - hmvc 99;", "h1h2\n",
                 {"h1h2\n", "REMIS durch 50 Zuege-Regel\n", "quit\n", "Remis wegen 50 Zuege-Regel!\n"}},
        GameCase{"Material", "4k3/8/8/8/8/8/4p3/4K3 w - -", "e1e2\n",
                 {"e1e2\n", "REMIS durch Material\n", "quit\n", "Remis durch Material!\n"}},
        GameCase{"OpponentResigns", "4k3/8/8/8/8/8/4p3/4K3 w - -", "resign\n",
                 {"resign\n", "Gegner gibt auf, ich habe gewonnen!\n"}}),
    [](const ::testing::TestParamInfo<GameCase>& p) { return std::string(p.param.name); });

// Moves typed at the console after a decided game are still refused when illegal, and a game
// decided by the opponent's move skips the engine's move.
TEST(Console, IllegalMoveIsRefusedAndTheGameGoesOn) {
  TempDir dir;
  dir.write("mirkol.rc", "logfile=true\n");
  RunResult r = play_console(dir, {}, "e2e5\ne2e4\n");
  EXPECT_EQ(r.exit_code, 0);
  expect_in_order(r.out, {"e2e5\n", "*** unzulaessiger Zug \n", "e2e4\n", "quit\n"});
  std::string log = dir.read("mirkol1.out");
  expect_in_order(log, {"unzulaessiger Zug: e2-e5", "Gegner's Zug 1 ist e2-e4", "ComputerZug 1 ist "});
}

// The engine answers in xboard mode with its move line and reports the result once.
TEST(Xboard, MoveLinesAndTheResultLine) {
  TempDir dir;
  dir.write("start.epd", "rnbqkbnr/pppp1ppp/8/4p3/8/5P2/PPPPP1PP/RNBQKBNR w KQkq -\n");
  RunResult r = run_program(engine, {"start.epd"}, "xboard\ninter\nmax_it\n3\ne2e5\ng2g4\nquit\n", dir.path.string(),
                            60000);
  EXPECT_EQ(r.exit_code, 0);
  expect_in_order(r.out, {"Chess\n", "Illegal move (e2e5)\n", "1. g2g4\n", "1. ... d8h4\n", "Black mates\n"});
  EXPECT_EQ(r.out.find("Black mates"), r.out.rfind("Black mates"));
  EXPECT_EQ(r.out.find('\a'), std::string::npos);
}

// A variable set by name is kept in its range; a value that is no number is asked again.
TEST(Console, VariablesAreClampedAndAskedAgain) {
  TempDir dir;
  dir.write("mirkol.rc", "logfile=true\n");
  RunResult r = play_console(dir, {}, "max_it\n99\nwindow\nabc\n-5\nvar\n39\n-1\n34\n30\n0\n");
  EXPECT_EQ(r.exit_code, 0);
  expect_in_order(r.out, {"max_it: 99 liegt ausserhalb 1..48, 48 genommen\n",
                          "window: -5 liegt ausserhalb 1..1024, 1 genommen\n", "34: window =    1"});
  std::string log = dir.read("mirkol1.out");
  expect_in_order(log, {"\n*** max_it (3) := 48\nmax_it: 99 liegt", "\n*** window (22) := *** TEMP= <abc>",
                        "\n1\nwindow: -5 liegt", "\n*** window (1) := 30\n"});
}

// An over-long line is cut; its rest never runs as a command.
TEST(Console, OverLongLineIsCut) {
  TempDir dir;
  std::string line = std::string(9999, 'x') + "resign\n";
  RunResult r = run_program(engine, {}, "go\n\n" + line + "quit\nn\n", dir.path.string(), 60000);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("unentschieden\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Gegner gibt auf"), std::string::npos);
}

// The end of standard input ends the program with exit status 255, at any prompt; during a
// game the main log says so (after "quit" the game's log is closed already).
TEST(Console, ClosedInputEndsWith255) {
  for (auto [input, logged] : {std::pair{"", true}, {"go\n", true}, {"go\n\n", true}, {"go\n\nquit\n", false}}) {
    TempDir dir;
    dir.write("mirkol.rc", "logfile=true\n");
    RunResult r = run_program(engine, {}, input, dir.path.string());
    EXPECT_EQ(r.exit_code, 255) << input;
    EXPECT_EQ(dir.read("mirkol1.out").find("status fgets ist NULL, exit\n") != std::string::npos, logged) << input;
  }
}

// After a game of one engine move from the command line's EPD file, the first line of the file
// gets the analysis and the other lines stay.
TEST(EpdFile, AnswerKeepsTheOtherLines) {
  TempDir dir;
  dir.write("mate.epd", "7k/8/6K1/8/8/8/8/5Q2 w - - id \"t1\";\n8/8/8/8/8/8/8/K6k w - - id \"t2\";\n");
  RunResult r = play_console(dir, {"mate.epd"}, "go\n");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(dir.read("mate.epd"),
            "7k/8/6K1/8/8/8/8/5Q2 w - - id \"t1\"; ce 32766; pv Qf8#;\n8/8/8/8/8/8/8/K6k w - - id \"t2\";\n");
  EXPECT_FALSE(dir.has("mate.epd.new"));
}

TEST(EpdFile, MissingFileIsNoGame) {
  TempDir dir;
  RunResult r = run_program(engine, {"none.epd"}, "go\n\nn\n", dir.path.string());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("EPD-Datei none.epd nicht gefunden\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("unentschieden"), std::string::npos);
}

struct RcCase {
  const char* name;
  std::vector<std::string> args;
  std::string rc;
  std::vector<std::string> log_texts;  // in the main log, in this order
  std::vector<std::string> out_texts;  // on standard output
};
void PrintTo(const RcCase& c, std::ostream* out) { *out << c.name; }

class RcFile : public ::testing::TestWithParam<RcCase> {};

TEST_P(RcFile, SettingsAndTheCommandLine) {
  const RcCase& c = GetParam();
  TempDir dir;
  dir.write("mirkol.rc", "logfile=true\n" + c.rc);
  RunResult r = play_console(dir, c.args, "");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  expect_in_order(r.out, c.out_texts);
  expect_in_order(dir.read("mirkol1.out"), c.log_texts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RcFile,
    ::testing::Values(
        RcCase{"HashFromTheFile", {}, "hash=8\n", {"Memory ist 8192\n", "HashConfig: kb_avail= 8192KB"}, {}},
        RcCase{"CommandLineHashWins", {"-hc32"}, "HASH=8\n", {"Memory ist 32768\n"}, {}},
        RcCase{"HashSwitchesAutomaticTablesOnAgain", {"-hc"}, "hash=8\n", {"Memory ist 8192\n"}, {}},
        RcCase{"TwoTablebasePaths",
               {},
               "tbpath=/nonexistent/one\ntbpath=/nonexistent/two\n",
               {"found 0-piece new TBs in /nonexistent/one\n", "found 0-piece new TBs in /nonexistent/two\n"},
               {}},
        RcCase{"CommandLineBookWins", {"-b", "mine.bok"}, "book=other.bok\n", {}, {"kein Eroeffnungsbuch (mine.bok)"}},
        RcCase{"BookFromTheFile", {}, "book=other.bok\n", {}, {"kein Eroeffnungsbuch (other.bok)"}},
        RcCase{"Resign", {}, "resign=3\n", {"resign_margin is -3 pawns\n"},
               {"info string in rc resign 0\ninfo string resign_margin := -192\n"}}),
    [](const ::testing::TestParamInfo<RcCase>& p) { return std::string(p.param.name); });

// "logfile=" switches the main log on only with "true" or "yes" in lower case.
TEST(RcFile, LogSwitch) {
  for (auto [value, written] : {std::pair{"true", true}, {"yes", true}, {"TRUE", false}, {"no", false}}) {
    TempDir dir;
    dir.write("mirkol.rc", std::string("logfile=") + value + "\n");
    RunResult r = play_console(dir, {}, "");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(dir.has("mirkol1.out"), written) << value;
    EXPECT_FALSE(dir.has("NUL")) << value;
  }
}

// In UCI mode the main log takes the first free number, and a trace goes to "mirk.log".
TEST(Logs, UciLogTakesTheFirstFreeNumberAndTheTraceIsWritten) {
  TempDir dir;
  dir.write("mirkol.rc", "logfile=true\ntbpath=/nonexistent/one\ntbpath=/nonexistent/two\n");
  dir.write("ucimirk1.out", "taken");
  std::string cmd = "MIRKLOG=1 exec " + engine + " uci";
  RunResult r = run_program("/bin/sh", {"-c", cmd}, "isready\nquit\n", dir.path.string());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(dir.read("ucimirk1.out"), "taken");
  EXPECT_NE(dir.read("ucimirk2.out").find("Cleared Hashtable"), std::string::npos);
  expect_in_order(dir.read("mirk.log"), {"-------------\n", "swlogfile := <1>\n", "ntb_path := </nonexistent/one>\n",
                                         "ntb_path2 := </nonexistent/two>\n"});
}

// The sudden-death level of the start: five minutes for the game, 48 moves planned.
TEST(TimeControl, SuddenDeathBudget) {
  TempDir dir;
  dir.write("mirkol.rc", "logfile=true\n");
  RunResult r = play_console(dir, {}, "e2e4\n");
  EXPECT_EQ(r.exit_code, 0);
  expect_in_order(dir.read("mirkol1.out"),
                  {"ALLZeitlimit:= 5 Sek./Zug, max_time= 300, cnt_moves= 40, total_time= 0\n", "Gegner's Zug 1",
                   "compute_avtime: used_time ist ", ", cnt_moves= 48, max_time= 300, av_time= ",
                   "korr. av_time= ", "ComputerZug 1 ist "});
}

}  // namespace
