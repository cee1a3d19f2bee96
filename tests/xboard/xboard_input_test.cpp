// The engine program in xboard mode over pipes, with lines that arrive while it searches: a
// line never costs the engine its move, "?" moves at once, "ping" is answered after the move,
// the end of input ends every search, and the start and thinking lines an interface reads.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <regex>
#include <sstream>
#include <thread>

#include "process_driver.h"
#include "xboard_referee.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int WAIT_MS = 30000;

long ms_since(Clock::time_point t) {
  return long(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t).count());
}

const std::regex move_line(R"(^\d+\. \.\.\. ([a-h][1-8][a-h][1-8][qrnb]?)$)");
const std::regex thinking_line(R"(^ \d+\.\t-?\d+\t(\d+)\t\d+\t.*$)");

bool is_thinking(const std::string& line) { return std::regex_match(line, thinking_line); }

// Reads until a line that test accepts; every line read is appended to seen.
bool read_until(Child& c, const std::function<bool(const std::string&)>& test, std::vector<std::string>& seen,
                int timeout_ms = WAIT_MS) {
  std::string line;
  while (c.read_line(line, timeout_ms)) {
    seen.push_back(line);
    if (test(line)) return true;
  }
  return false;
}

bool is_move(const std::string& line) { return std::regex_match(line, move_line); }

struct LineCase {
  const char* name;
  const char* line;        // sent while the engine thinks
  bool thinking_at_start;  // post is on from the start
  const char* after_move;  // a line that must follow the move ("" none)
};
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

class LineDuringTheSearch : public ::testing::TestWithParam<LineCase> {};

// Each line arrives while the engine thinks on its first move of a fresh game; the engine still
// moves, legally and within its clock, and an answer due to the line follows the move.
TEST_P(LineDuringTheSearch, NeverCostsTheMove) {
  const LineCase& c = GetParam();
  TempDir dir;
  Child engine(program_path("MirkolUCI"), {"-b", "aus"}, dir.path.string());
  engine.send(std::string("xboard\nprotover 2\nnew\n") + (c.thinking_at_start ? "post\n" : "nopost\n") +
              "level 40 1 0\ntime 6000\notim 6000\ne2e4\n");
  auto sent = Clock::now();
  std::vector<std::string> seen;
  if (c.thinking_at_start)
    ASSERT_TRUE(read_until(engine, is_thinking, seen)) << "the engine does not think";
  else
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  engine.send(std::string(c.line) + "\n");
  ASSERT_TRUE(read_until(engine, is_move, seen)) << "no move after " << c.line;
  EXPECT_LT(ms_since(sent), 60000) << "beyond the engine's clock";
  Referee ref;
  ref.start("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  ASSERT_TRUE(ref.play("e2e4"));
  std::smatch m;
  std::regex_match(seen.back(), m, move_line);
  EXPECT_TRUE(ref.play(m[1])) << seen.back();
  if (c.after_move[0]) {
    std::vector<std::string> more;
    EXPECT_TRUE(read_until(
        engine, [&](const std::string& l) { return l == c.after_move; }, more, 10000))
        << "no \"" << c.after_move << "\" after the move";
  }
  if (!c.thinking_at_start && std::string(c.line) == "post") {
    int thinking = 0;
    for (const std::string& l : seen) thinking += is_thinking(l);
    EXPECT_GT(thinking, 0) << "post during the search shows nothing";
  }
  engine.send("quit\n");
  EXPECT_EQ(engine.finish(WAIT_MS).exit_code, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LineDuringTheSearch,
    ::testing::Values(LineCase{"Draw", "draw", true, ""}, LineCase{"Otim", "otim 500", true, ""},
                      LineCase{"Ping", "ping 7", true, "pong 7"},
                      LineCase{"PingWithoutNumber", "ping", true, "Error (ping without a number): ping"},
                      LineCase{"Post", "post", false, ""}, LineCase{"Garbage", "\x01\xff zz9 e2e4 ...", true, ""}),
    [](const ::testing::TestParamInfo<LineCase>& p) { return std::string(p.param.name); });

// A line of 100000 characters during the search: the engine moves and answers the next ping.
TEST(LineDuringTheSearch, OverlongLineCostsNothing) {
  TempDir dir;
  Child engine(program_path("MirkolUCI"), {"-b", "aus"}, dir.path.string());
  engine.send("xboard\nprotover 2\nnew\npost\nlevel 40 1 0\ntime 6000\notim 6000\ne2e4\n");
  std::vector<std::string> seen;
  ASSERT_TRUE(read_until(engine, is_thinking, seen));
  engine.send(std::string(100000, 'x') + "\nping 3\n");
  ASSERT_TRUE(read_until(engine, is_move, seen)) << "no move after the long line";
  ASSERT_TRUE(read_until(
      engine, [](const std::string& l) { return l == "pong 3"; }, seen, 10000));
  engine.send("quit\n");
  EXPECT_EQ(engine.finish(WAIT_MS).exit_code, 0);
}

// "?" ends a search of a minute and more at once, with a move.
TEST(Xboard, QuestionMarkMovesAtOnce) {
  TempDir dir;
  Child engine(program_path("MirkolUCI"), {"-b", "aus"}, dir.path.string());
  engine.send("xboard\nprotover 2\nnew\npost\nlevel 40 60 0\ntime 360000\notim 360000\ne2e4\n");
  std::vector<std::string> seen;
  ASSERT_TRUE(read_until(engine, is_thinking, seen));
  auto asked = Clock::now();
  engine.send("?\n");
  ASSERT_TRUE(read_until(engine, is_move, seen));
  EXPECT_LT(ms_since(asked), 10000);
  engine.send("quit\n");
  EXPECT_EQ(engine.finish(WAIT_MS).exit_code, 0);
}

struct EndCase {
  const char* name;
  const char* lines;  // the search runs after these
  bool after_move;    // the input ends after the engine's move (while it ponders)
};
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class EndOfInput : public ::testing::TestWithParam<EndCase> {};

// The interface goes away while the engine searches without end (or for minutes): the program
// ends at once, as it does in UCI mode.
TEST_P(EndOfInput, EndsTheSearchAndTheProgram) {
  const EndCase& c = GetParam();
  TempDir dir;
  dir.write("mirkol.rc", "logfile=true\n");
  Child engine(program_path("MirkolUCI"), {"-b", "aus"}, dir.path.string());
  engine.send(std::string("xboard\nprotover 2\npost\n") + c.lines);
  std::vector<std::string> seen;
  ASSERT_TRUE(read_until(engine, c.after_move ? is_move : is_thinking, seen));
  if (c.after_move) std::this_thread::sleep_for(std::chrono::milliseconds(300));
  engine.close_input();
  RunResult r = engine.finish(10000);
  EXPECT_EQ(r.signal, 0) << "still running";
  EXPECT_EQ(r.exit_code, 255);
  if (c.after_move) {
    std::string log = dir.read("mirkol1.out");
    EXPECT_NE(log.find("gi: search vorzeitig fertig < 0"), std::string::npos) << "no ponder search ended";
  }
}

INSTANTIATE_TEST_SUITE_P(Searches, EndOfInput,
                         ::testing::Values(EndCase{"Analyze", "analyze\n", false},
                                           EndCase{"TimedSearch", "level 40 120 0\ntime 720000\notim 720000\ngo\n",
                                                   false},
                                           EndCase{"Ponder", "hard\nlevel 40 1 0\ntime 300\notim 300\ngo\n", true}),
                         [](const ::testing::TestParamInfo<EndCase>& p) { return std::string(p.param.name); });

// "protover 2" gets the features at once, ended by done=1, so that no interface waits.
TEST(Xboard, ProtoverGetsTheFeatures) {
  TempDir dir;
  RunResult r = run_program(program_path("MirkolUCI"), {}, "xboard\nprotover 2\nquit\n", dir.path.string());
  EXPECT_EQ(r.exit_code, 0);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(r.out, m, std::regex("\nfeature ([^\n]*)\n"))) << r.out;
  std::string features = m[1];
  EXPECT_TRUE(std::regex_search(features, std::regex(R"(myname="Mirkol \d+\.\d+")"))) << features;
  EXPECT_NE(features.find("ping=1"), std::string::npos) << features;
  EXPECT_NE(features.find("sigint=0"), std::string::npos) << features;
  EXPECT_EQ(features.substr(features.size() - 7), " done=1") << features;
  EXPECT_EQ(r.out.find("feature", m.position(0) + m.length(0)), std::string::npos) << "features after done=1";
}

// Thinking lines and the "stat01" lines of an analysis count time in centiseconds; the analysis
// reports its root moves whenever their count changes, and "." gets the real figures.
TEST(Xboard, AnalysisReportsInCentiseconds) {
  TempDir dir;
  Child engine(program_path("MirkolUCI"), {"-b", "aus"}, dir.path.string());
  engine.send("xboard\nprotover 2\nnew\npost\nanalyze\n");
  auto started = Clock::now();
  std::string line;
  int late_lines = 0, stat_lines = 0;
  bool dot_sent = false, dot_answered = false;
  const std::regex stat(R"(^stat01: (\d+) (\d+) (\d+) (\d+) (\d+)$)");
  while (late_lines < 1 && engine.read_line(line, WAIT_MS)) {
    long wall_cs = ms_since(started) / 10;
    std::smatch m;
    if (std::regex_match(line, m, thinking_line)) {
      long t = std::stol(m[1]);
      EXPECT_LE(t, wall_cs + 10) << line;
      EXPECT_GE(t, wall_cs - 100) << line;
      if (wall_cs >= 200) late_lines++;
    } else if (std::regex_match(line, m, stat)) {
      stat_lines++;
      EXPECT_EQ(std::stoi(m[5]), 20) << line;
      EXPECT_LE(std::stoi(m[4]), 20) << line;
      EXPECT_LE(std::stol(m[1]), wall_cs + 10) << line;
      if (dot_sent) dot_answered = dot_answered || m[1] != "1234";
      if (!dot_sent && wall_cs > 50) {
        engine.send(".\n");
        dot_sent = true;
      }
    }
  }
  EXPECT_EQ(late_lines, 1) << "no thinking line after two seconds";
  EXPECT_GT(stat_lines, 1);
  EXPECT_TRUE(dot_answered);
  engine.send("exit\nquit\n");
  EXPECT_EQ(engine.finish(WAIT_MS).exit_code, 0);
}

}  // namespace
