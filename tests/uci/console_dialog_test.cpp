// The console's commands that ask questions, sent by an interface in UCI or xboard mode: they
// say that they work only at the console and take no line as their answer; the interface's
// next line is still a command.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "process_driver.h"
#include "program_output.h"

namespace {

struct DialogCase {
  const char* name;
  bool uci;          // else xboard
  const char* word;  // the command, switch or variable
};
void PrintTo(const DialogCase& c, std::ostream* out) { *out << c.name; }

std::set<std::string> files_of(const TempDir& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir.path)) names.insert(e.path().filename().string());
  return names;
}

// The session around the word: the interface's lines after it would be the answers.
std::string session(bool uci, const std::string& word) {
  if (uci) return "uci\nisready\n" + word + "\nisready\nposition startpos\ngo depth 2\n";
  return "xboard\nprotover 2\n" + word + "\nping 1\nforce\ne2e4\nquit\n";
}

class ConsoleDialog : public ::testing::TestWithParam<DialogCase> {};

TEST_P(ConsoleDialog, AsksNothingInAProtocolMode) {
  const DialogCase& c = GetParam();
  TempDir dir;
  dir.write("mirkol.rc", "logfile=true\n");
  RunResult plain = run_program(program_path("MirkolUCI"), {}, session(c.uci, "bogus"), dir.path.string());
  std::set<std::string> files = files_of(dir);
  TempDir here;
  here.write("mirkol.rc", "logfile=true\n");
  RunResult r = run_program(program_path("MirkolUCI"), {}, session(c.uci, c.word), here.path.string());
  EXPECT_EQ(r.signal, 0) << r.out;
  std::string refusal = std::string(c.word) + ": nur im Konsolenmodus";
  if (c.uci) {
    expect_in_order(r.out, {"readyok", "info string " + refusal + "\n", "readyok", "bestmove "});
  } else {
    expect_in_order(r.out, {"pong 1\n", "1. e2e4\n"});
    EXPECT_NE(here.read("mirkol1.out").find(refusal), std::string::npos);
  }
  EXPECT_EQ(files_of(here), files) << "a file was written or read";
}

INSTANTIATE_TEST_SUITE_P(
    Words, ConsoleDialog,
    ::testing::Values(DialogCase{"UciBook", true, "B"}, DialogCase{"UciEnterPosition", true, "E"},
                      DialogCase{"UciPositionToFile", true, "F"}, DialogCase{"UciVariables", true, "var"},
                      DialogCase{"UciAvoidMoves", true, "nicht"}, DialogCase{"UciNodeLimit", true, "n"},
                      DialogCase{"UciMateSearch", true, "ms"}, DialogCase{"UciFixedTime", true, "abstim"},
                      DialogCase{"UciHashConfig", true, "hc"}, DialogCase{"UciPatch", true, "patch"},
                      DialogCase{"UciWork", true, "work"}, DialogCase{"UciSwitchList", true, "swi"},
                      DialogCase{"UciOneVariable", true, "maxzgz"}, DialogCase{"UciHashBookSwitch", true, "bzh"},
                      DialogCase{"UciSaveGame", true, "save"}, DialogCase{"UciXboardEdit", true, "edit"},
                      DialogCase{"XboardBook", false, "B"}, DialogCase{"XboardPositionToFile", false, "F"},
                      DialogCase{"XboardHashConfig", false, "hc"}, DialogCase{"XboardWork", false, "work"},
                      DialogCase{"XboardOneVariable", false, "max_it"}, DialogCase{"XboardLoadGame", false, "load"}),
    [](const ::testing::TestParamInfo<DialogCase>& p) { return std::string(p.param.name); });

// The reproducer of an interface that sent B: the lines after it are commands, not a file name.
TEST(ConsoleDialog, UciBookThenIsreadyAndASearch) {
  TempDir dir;
  RunResult r = run_program(program_path("MirkolUCI"), {},
                            "uci\nisready\nB\nisready\nposition startpos\ngo depth 2\nquit\n", dir.path.string());
  EXPECT_EQ(r.exit_code, 0) << r.out;
  expect_in_order(r.out, {"uciok", "readyok", "B: nur im Konsolenmodus", "readyok", "bestmove "});
  EXPECT_EQ(r.out.find("nicht gefunden"), std::string::npos) << r.out;
}

// A command that asks nothing keeps working in UCI mode: list writes the game.
TEST(ConsoleDialog, UciListStillWorks) {
  TempDir dir;
  RunResult r =
      run_program(program_path("MirkolUCI"), {},
                  "uci\nisready\nposition startpos moves e2e4 e7e5\nlist\nisready\nquit\n", dir.path.string());
  EXPECT_EQ(r.exit_code, 0) << r.out;
  expect_in_order(r.out, {"readyok", "info string Partie nach", "readyok"});
  EXPECT_EQ(r.out.find("nur im Konsolenmodus"), std::string::npos) << r.out;
}

}  // namespace
