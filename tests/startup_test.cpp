// The engine program's command line, first-line mode choice and the ways it ends.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "process_driver.h"
#include "system/program_path.h"

namespace {

const std::string engine = program_path("MirkolUCI");

const char* const usage_text =
    "Aufruf: mirkol [-t] [-g] [ics] [-p] [[-e|epd] <epdfile>]\n"
    " [[-p|-pgn] <pgnfile>] [-hc[N]] [-b <book>]<filename>\n"
    " [-smp<nproc>\n"
    "       Die Datei <filename> enthaelt Mirkol-Kommandos\n"
    "       Beschreibung steht in mirkol.dok\n"
    "\tics : ICS/XBoard/WinBoard-Modus\n"
    "\t-e <epdfile> : lade Stellung aus EPD-Datei\n"
    "\tepd <epdfile> : lade Stellung aus EPD-Datei\n"
    "\t<epdfile> : lade Stellung aus EPD-Datei\n"
    "\t-pgn <pgnfile> : lade PGN-Datei\n"
    "\tpgn <pgnfile> : lade PGN-Datei\n"
    "\t<pgnfile> : lade PGN-Datei\n"
    "\t-hc : keine automatische HashTabellen\n"
    "\t-hc<N> : automatische HashTabellen in <N> MByte\n"
    "\t-smp<N> : parallele Suche mit N Prozessen\n"
    "\t-b <book>: Eroeffnungsbuch <book> waehlen\n";

const std::string farewell_uci = "info string Es war nett, mit Dir zu spielen. Auf Wiedersehn.\n";
const std::string exit_lines = "readyok\ninfo string Mirkol exits...\n";

struct TempDir {
  std::filesystem::path path;
  TempDir() {
    char tmpl[] = "/tmp/mirkol-test-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() { std::filesystem::remove_all(path); }
  void touch(const std::string& name) const { std::ofstream(path / name) << "x"; }
  bool has(const std::string& name) const { return std::filesystem::exists(path / name); }
};

struct CommandLineCase {
  std::vector<std::string> args;
  std::string input;
  std::string expected_out;  // exact output
  int exit_code;
};

class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLine, GivesItsOutputAndStatus) {
  const CommandLineCase& c = GetParam();
  TempDir dir;
  RunResult r = run_program(engine, c.args, c.input, dir.path.string());
  EXPECT_EQ(r.out, c.expected_out);
  EXPECT_EQ(r.exit_code, c.exit_code);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLine,
    ::testing::Values(
        CommandLineCase{{"-x"}, "", "mirkol: unknown option x\n", 1},
        CommandLineCase{{"-X"}, "", "mirkol: unknown option X\n", 1},
        CommandLineCase{{"/q"}, "", "mirkol: unknown option q\n", 1},
        CommandLineCase{{"-p"}, "", "mirkol: unknown option p\n", 1},
        CommandLineCase{{"-hx"}, "", "mirkol: unknown option h\n", 1},
        CommandLineCase{{"-smp3"}, "", "mirkol: unknown option s\n", 1},
        CommandLineCase{{"-smpx"}, "", "mirkol: unknown option s\n", 1},
        CommandLineCase{{"-sx"}, "", "mirkol: unknown option s\n", 1},
        CommandLineCase{{"?"}, "\n", usage_text, 0},
        CommandLineCase{{"-?"}, "\n", usage_text, 0},
        CommandLineCase{{"-h"}, "\n", usage_text, 0},
        CommandLineCase{{"uci", "-h"}, "\n", usage_text, 0},
        // Modes by word and by the first input line.
        CommandLineCase{{"uci"}, "quit\n", farewell_uci + "\n" + exit_lines, 0},
        CommandLineCase{{}, "uci\nquit\n", farewell_uci + "\n" + exit_lines, 0},
        CommandLineCase{{}, "UCInewgame\nquit\n", farewell_uci + "\n" + exit_lines, 0},
        CommandLineCase{{"ics"}, "quit\n", "Chess\n\n", 0},
        CommandLineCase{{"icspboff"}, "quit\n", "Chess\n\n", 0},
        CommandLineCase{{}, "xboard\nquit\n", "Chess\n\n", 0},
        CommandLineCase{{}, "XBOARD\nquit\n", "Chess\n\n", 0},
        CommandLineCase{{}, "fritz\nquit\n", "Chess\n\n", 0},
        // A line that names no mode is dropped: console mode.
        CommandLineCase{{}, "go\nquit\n", "Es war nett, mit Dir zu spielen. Auf Wiedersehn.\n\n", 0},
        CommandLineCase{{"-g", "-t", "-hc", "-b"}, "go\nquit\n", "Es war nett, mit Dir zu spielen. Auf Wiedersehn.\n\n", 0},
        CommandLineCase{{"nosuchfile"}, "go\nquit\n",
                        "mirkol: can't open nosuchfile\nEs war nett, mit Dir zu spielen. Auf Wiedersehn.\n\n", 0},
        // End of input ends the program with -1; the exit handler still runs.
        CommandLineCase{{"uci"}, "", exit_lines, 255},
        CommandLineCase{{}, "uci\n", exit_lines, 255}));

TEST(CommandLine, SmpDeletesOnlyTheWorkerLogsOfItsNumber) {
  TempDir dir;
  dir.touch("mirkol_p1.out");
  dir.touch("mirkol_p2.out");
  RunResult r = run_program(engine, {"-smp2"}, "go\nquit\n", dir.path.string());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_FALSE(dir.has("mirkol_p1.out"));
  EXPECT_TRUE(dir.has("mirkol_p2.out"));

  dir.touch("mirkol_p1.out");
  for (const char* arg : {"-smp0", "-smp-3", "-SMP1"}) {
    r = run_program(engine, {arg}, "go\nquit\n", dir.path.string());
    EXPECT_EQ(r.exit_code, 0) << arg;
    EXPECT_TRUE(dir.has("mirkol_p1.out")) << arg;
  }
  r = run_program(engine, {"-smp3"}, "go\nquit\n", dir.path.string());
  EXPECT_NE(r.exit_code, 0);
  EXPECT_TRUE(dir.has("mirkol_p1.out"));
  EXPECT_TRUE(dir.has("mirkol_p2.out"));
}

TEST(CommandLine, NoFileNamedNulAppears) {
  TempDir dir;
  run_program(engine, {"uci"}, "quit\n", dir.path.string());
  run_program(engine, {}, "go\nquit\n", dir.path.string());
  EXPECT_FALSE(dir.has("NUL"));
  EXPECT_FALSE(dir.has("nul"));
}

TEST(CommandLine, WorksWhenStartedThroughPath) {
  TempDir dir;
  std::string bin = std::filesystem::path(engine).parent_path().string();
  RunResult r = run_program("/bin/sh", {"-c", "PATH=" + bin + ":$PATH; exec MirkolUCI uci"}, "quit\n",
                            dir.path.string());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, farewell_uci + "\n" + exit_lines);
}

// A bitbase file of the wrong size in the working directory counts as missing.
TEST(CommandLine, ShortOrLongBitbaseEndsTheProgram) {
  for (int size : {12287, 12289}) {
    TempDir dir;
    std::ofstream(dir.path / "kbk.bit") << std::string(size_t(size), '\0');
    RunResult r = run_program(engine, {"uci"}, "quit\n", dir.path.string());
    EXPECT_EQ(r.exit_code, 255) << size;
    EXPECT_EQ(r.out.rfind("can't open kbk.bit\n", 0), 0u) << r.out;
  }
  TempDir dir;
  std::ofstream(dir.path / "kbkb.bit") << std::string(100, '\0');
  RunResult r = run_program(engine, {"uci"}, "quit\n", dir.path.string());
  EXPECT_EQ(r.exit_code, 255);
  EXPECT_EQ(r.out.rfind("can't open kbkb.bit\ninfo string can't open kbkb.bit\n", 0), 0u) << r.out;
}

TEST(ProgramPath, BareNameIsTheRunningProgram) {
  char path[4096];
  own_program_path("some-bare-name", path, sizeof path);
  EXPECT_EQ(std::filesystem::path(path), std::filesystem::read_symlink("/proc/self/exe"));
  own_program_path("./dir/prog", path, sizeof path);
  EXPECT_STREQ(path, "./dir/prog");
}

struct SignalCase {
  std::vector<std::string> args;
  std::string first_input;
  std::string expected_out;
};

class EndsOnSignal : public ::testing::TestWithParam<SignalCase> {};

// SIGTERM runs the handler once, then ends the process by the signal itself.
TEST_P(EndsOnSignal, Once) {
  const SignalCase& c = GetParam();
  TempDir dir;
  Child child(engine, c.args, dir.path.string());
  child.send(c.first_input);
  ASSERT_TRUE(child.wait_for_handler(SIGTERM, 10000));
  kill(child.pid(), SIGTERM);
  RunResult r = child.finish(10000);
  EXPECT_EQ(r.signal, SIGTERM);
  EXPECT_EQ(r.out, c.expected_out);
}

INSTANTIATE_TEST_SUITE_P(Cases, EndsOnSignal,
                         ::testing::Values(SignalCase{{"uci"}, "", exit_lines + "\n\ts' hat gecrasht\tSignal=15\n"},
                                           SignalCase{{}, "xboard\n", "Chess\n\n\ts' hat gecrasht\tSignal=15\n"},
                                           SignalCase{{}, "go\n", "\n\ts' hat gecrasht\tSignal=15\n"}));

}  // namespace
