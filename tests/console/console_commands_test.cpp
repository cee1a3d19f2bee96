// The commands sys, doku and patch over pipes: sys runs a command line only at the console and
// only when it is whole, with nothing of ours inherited; doku runs the documentation viewer at
// the console and waits only when it fails; patch keeps its answers in range.
#include <gtest/gtest.h>

#include "console_session.h"

namespace {

// A console session from a pipe: the first line (naming no protocol) is dropped.
RunResult console_over_pipe(const TempDir& dir, const std::string& lines) {
  dir.write("mirkol.rc", "logfile=true\n");
  return run_program(engine_path(), {"-b", "aus"}, "console\n" + lines + "quit\nn\n", dir.path.string(), 20000);
}

struct SysCase {
  const char* name;
  std::string mode_line;  // empty: the console
  std::string command;    // the line after "sys"
  bool runs;
  const char* says;       // in the output ("" for none)
};
void PrintTo(const SysCase& c, std::ostream* out) { *out << c.name; }

class Sys : public ::testing::TestWithParam<SysCase> {};

const std::string touch = "touch made_by_sys";

TEST_P(Sys, RunsOnlyWholeLinesAtTheConsole) {
  const SysCase& c = GetParam();
  TempDir dir;
  dir.write("mirkol.rc", "logfile=true\n");
  std::string input = c.mode_line.empty() ? "console\n" : c.mode_line + "\n";
  if (c.mode_line == "uci") input += "isready\n";
  input += "sys\n" + c.command + "\n\nquit\nn\n";
  RunResult r = run_program(engine_path(), {"-b", "aus"}, input, dir.path.string(), 20000);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(dir.has("made_by_sys"), c.runs) << r.out;
  if (c.says[0]) {
    EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
  }
  if (c.runs) {
    EXPECT_NE(r.out.find("Press Return"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Sys,
    ::testing::Values(SysCase{"ConsoleRunsTheLine", "", touch, true, ""},
                      SysCase{"LineOf126Runs", "", touch + std::string(126 - touch.size(), ' '), true, ""},
                      SysCase{"LineOf127IsTooLong", "", touch + std::string(127 - touch.size(), ' '), false,
                              "Systembefehl zu lang (hoechstens 126 Zeichen)"},
                      SysCase{"LineOf130IsTooLong", "", touch + std::string(130 - touch.size(), 'x'), false,
                              "Systembefehl zu lang (hoechstens 126 Zeichen)"},
                      SysCase{"LineWithNulRunsNothing", "", std::string("true\0", 5) + touch, false,
                              "Systembefehl enthaelt ein NUL-Zeichen"},
                      SysCase{"EmptyLineRunsNothing", "", "", false, ""},
                      SysCase{"XboardReadsNothing", "xboard", touch, false, ""},
                      SysCase{"UciReadsNothing", "uci", touch, false, "info string sys: nur im Konsolenmodus"}),
    [](const ::testing::TestParamInfo<SysCase>& p) { return std::string(p.param.name); });

// The shell inherits standard input, output and error only: not the log, nor anything else.
TEST(Sys, ShellInheritsOnlyTheStandardStreams) {
  TempDir dir;
  RunResult r = console_over_pipe(dir, "sys\nls /proc/self/fd\n\n");
  EXPECT_EQ(r.exit_code, 0);
  // ls lists its own directory descriptor too.
  EXPECT_NE(r.out.find("\n0\n1\n2\n3\nPress Return"), std::string::npos) << r.out;
  EXPECT_NE(main_log(dir).find("sys: ls /proc/self/fd\nsys: status 0\n"), std::string::npos);
}

// In xboard mode the line after "sys" is the interface's next command, and it is run as one.
TEST(Sys, XboardDispatchesTheNextLine) {
  TempDir dir;
  dir.write("mirkol.rc", "logfile=true\n");
  RunResult r = run_program(engine_path(), {"-b", "aus"}, "xboard\nsys\nforce\ne2e4\nquit\n", dir.path.string());
  EXPECT_EQ(r.exit_code, 0);
  std::string log = main_log(dir);
  EXPECT_NE(log.find("Message: <sys: nur im Konsolenmodus>"), std::string::npos) << log;
  EXPECT_NE(log.find("force := on"), std::string::npos) << log;
}

// Runs the engine with the viewer's directory first on PATH.
RunResult run_with_viewer(const TempDir& dir, int status, const std::string& input) {
  dir.write("mirkol.rc", "logfile=true\n");
  return run_program("/bin/sh", {"-c", "PATH=\"$0:$PATH\" exec \"$1\" -b aus", viewer_dir(dir, status), engine_path()},
                     input, dir.path.string(), 20000);
}

struct DokuCase {
  const char* name;
  std::string mode_line;
  int status;         // the viewer's
  bool runs;          // the viewer is started
  bool waits;         // a line is read after it
};
void PrintTo(const DokuCase& c, std::ostream* out) { *out << c.name; }

class Doku : public ::testing::TestWithParam<DokuCase> {};

// The line after doku is the next command unless the viewer failed: then it answers the wait.
TEST_P(Doku, RunsTheViewerAtTheConsole) {
  const DokuCase& c = GetParam();
  TempDir dir;
  std::string input = c.mode_line + "\n" + (c.mode_line == "uci" ? "isready\n" : "") + "doku\n";
  input += c.mode_line == "console" ? "A\nquit\nn\n" : "quit\n";
  RunResult r = run_with_viewer(dir, c.status, input);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(dir.has("viewer_args"), c.runs) << r.out;
  if (c.runs) {
    EXPECT_EQ(dir.read("viewer_args"), "mirkol\n");
    EXPECT_NE(r.out.find("viewer says hello"), std::string::npos) << r.out;
  }
  EXPECT_EQ(r.out.find("Dokumentation nicht verfuegbar") != std::string::npos, c.waits) << r.out;
  if (c.mode_line == "console") {
    EXPECT_EQ(r.out.find("Switch (A)utomatische Antwort aus") == std::string::npos, c.waits) << r.out;
  } else {
    EXPECT_NE((main_log(dir) + r.out).find("doku: nur im Konsolenmodus"), std::string::npos) << r.out;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Doku,
                         ::testing::Values(DokuCase{"ViewerEndsWell", "console", 0, true, false},
                                           DokuCase{"ViewerFails", "console", 3, true, true},
                                           DokuCase{"XboardStartsNothing", "xboard", 0, false, false},
                                           DokuCase{"UciStartsNothing", "uci", 0, false, false}),
                         [](const ::testing::TestParamInfo<DokuCase>& p) { return std::string(p.param.name); });

struct PatchCase {
  const char* name;
  std::string answers;  // after "patch", ending with 0
  std::vector<std::string> log_lines;  // in this order, and no other PATCH line after them
};
void PrintTo(const PatchCase& c, std::ostream* out) { *out << c.name; }

class Patch : public ::testing::TestWithParam<PatchCase> {};

TEST_P(Patch, LogsTheCorrections) {
  const PatchCase& c = GetParam();
  TempDir dir;
  RunResult r = console_over_pipe(dir, "patch\n" + c.answers);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  std::string log = main_log(dir);
  size_t at = 0;
  for (const std::string& line : c.log_lines) {
    size_t found = log.find(line + "\n", at);
    ASSERT_NE(found, std::string::npos) << "no \"" << line << "\" in\n" << log;
    at = found + line.size();
  }
  EXPECT_EQ(log.find("PATCH", at), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Patch,
    ::testing::Values(
        PatchCase{"BothClocksAndTheMoveNumber", "1\n5\n2\n7\n3\n21\n0\n",
                  {"PATCH: total_time := 300 sec = 5:0", "PATCH: m_total_time := 420 sec = 7:0",
                   "PATCH: Zugnr_Offset := 20"}},
        PatchCase{"MoveNumberZeroStaysZero", "3\n0\n0\n", {"PATCH: Zugnr_Offset := 0"}},
        PatchCase{"ChoicesOutsideAreAskedAgain", "4\n-1\nx\n3\n2\n0\n", {"PATCH: Zugnr_Offset := 1"}},
        PatchCase{"MinutesOutsideAreAskedAgain", "1\n6000\n-5\n99999999999\n5999\n0\n",
                  {"PATCH: total_time := 359940 sec = 5999:0"}},
        PatchCase{"MoveNumbersOutsideAreAskedAgain", "3\n10000\n-2\n9999\n0\n", {"PATCH: Zugnr_Offset := 9998"}}),
    [](const ::testing::TestParamInfo<PatchCase>& p) { return std::string(p.param.name); });

}  // namespace
