// The engine program's command line, first-line mode choice and the ways it ends.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/utsname.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "process_driver.h"
#include "system/program_path.h"

namespace {

// Runs the engine program as a child process and checks its output and the way it ends. The
// expected texts are assembled from shared constants in which later ones contain earlier ones, so
// their order of definition has to stay and a changed message is edited in one place. The table
// rows compare the whole output in a directory without an opening book, while the bitbase and
// signal tests compare only its beginning or end. Each run of the engine gets a temporary working
// directory, so the files it finds, deletes or creates there are under the test's control.
const std::string engine = program_path("MirkolUCI");

const char* const usage_text =
    "Aufruf: mirkol [-t] [-g] [ics] [-p] [[-e|epd] <epdfile>]\n"
    " [[-p|-pgn] <pgnfile>] [-hc[N]] [-b <book>]<filename>\n"
    " [-smp<nproc>]\n"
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
// Expected on every UCI ending that runs the exit handler: after "quit", after end of input and
// after SIGTERM. This "readyok" is additional to the one that closes uci_setup.
const std::string exit_lines = "readyok\ninfo string Mirkol exits...\n";
const std::string farewell = "Es war nett, mit Dir zu spielen. Auf Wiedersehn.\n\n";
// What a game's set-up prints without "mirkol.rc" and without an opening book.
const std::string no_rc = "info string could not read rc file\n";
// Has no line end because UCI, XBoard and console mode each put their own text before and after
// it.
const std::string no_book = "kein Eroeffnungsbuch (opening.bok) gefunden!";
// The identification and the options that the handshake announces.
const std::string uci_handshake =
    "id name MirkolUCI Tollum\nid author Tollum\n"
    "option name Hash type spin default 5 min 1 max 1024\n"
    "option name NalimovPath type string default <empty>\n"
    "option name NalimovCache type spin default 2 min 1 max 32\n"
    "option name MultiPV type spin default 1 min 1 max 8\n"
    "option name Ponder type check default false\n"
    "option name OwnBook type check default true\n"
    "option name Clear Hash type button\n"
    "option name Position Learning type check default true\n"
    "option name LogFile type check default false\n"
    "option name Debug PV type check default false\n"
    "option name Use TableBases type check default true\n"
    "option name Use BitBases type check default true\n"
    "option name Init Hash before new Position type check default true\n"
    "option name SMP Processes type spin default 1 min 1 max 2\n"
    "uciok\n";
// Holds for input that sends "isready". A bare "quit" during the handshake is expected to stop
// after uci_handshake.
const std::string uci_setup = no_rc + uci_handshake + "info string " + no_book + "\ninfo string Hash-Tabellen werden belegt\nreadyok\n";
const std::string uci_quit = uci_setup + "info string unentschieden\n" + farewell_uci + "\n" + exit_lines;
// The machine the greeting names: NODE and PROZESSOR set here, the system's name and release
// as the system gives them.
const std::string machine = [] {
  // Runs while the constants are initialized, thus before a test starts a child that should see
  // these values. The last argument 1 replaces values already in the environment.
  setenv("NODE", "testnode", 1);
  setenv("PROZESSOR", "TestCPU", 1);
  struct utsname u;
  uname(&u);
  int major = 0, minor = 0;
  // Takes only the first two numbers: a release "6.8.0-45-generic" gives "6.8". A number that
  // cannot be read stays 0.
  std::sscanf(u.release, "%d.%d", &major, &minor);
  return "testnode TestCPU under " + std::string(u.sysname) + " " + std::to_string(major) + "." + std::to_string(minor);
}();
// "Chess" comes before the rc message here, so it is printed ahead of the game's set-up.
const std::string xboard_quit = "Chess\n" + no_rc + "tellics kibitz Mirkol Version 3.61 on " + machine + "\n" +
                                "tellusererror " + no_book + "\n\n";
// The console waits for a line after the missing book; "quit" asks whether another game follows.
const std::string console_quit = no_rc + no_book + "\nHash-Tabellen werden belegt\nunentschieden\n" + farewell;

struct CommandLineCase {
  std::vector<std::string> args;
  std::string input;
  std::string expected_out;  // exact output
  // The system keeps the low eight bits of an exit status, so an ending with -1 is seen as 255.
  int exit_code;
};
// googletest finds this function through the namespace of the struct, so both have to stay
// together. Only the first line of the input is printed; without a line end find() gives npos and
// substr() takes the whole text.
void PrintTo(const CommandLineCase& c, std::ostream* out) { for (const std::string& a : c.args) *out << a << ' '; *out << "input \"" << c.input.substr(0, c.input.find('\n')) << "\""; }

// The table's tests are registered as "Cases/CommandLine". The plain TEST entries named
// CommandLine below form a separate suite and do not use this class.
class CommandLine : public ::testing::TestWithParam<CommandLineCase> {};

// Started from a program directory without the opening book.
TEST_P(CommandLine, GivesItsOutputAndStatus) {
  const CommandLineCase& c = GetParam();
  TempDir dir;
  // The copy lies in "bin" while the working directory is its parent, so neither place holds a
  // book and the message about the missing book can be expected exactly.
  RunResult r = run_program(program_copy(dir.path / "bin", "MirkolUCI"), c.args, c.input, dir.path.string());
  EXPECT_EQ(r.out, c.expected_out);
  EXPECT_EQ(r.exit_code, c.exit_code);
}

// A refused option is named by its first letter only, so "-smp3" reports "s", and nothing of the
// set-up is printed before it. In the console rows "go" is the dropped first line, the empty line
// answers the wait after the missing book, "quit" ends the game and "n" declines another. With
// "-b" the book is switched off, no wait follows, and that row has no empty line. An unknown file
// name is only reported; the console then starts as usual.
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
        CommandLineCase{{"uci"}, "isready\nquit\n", uci_quit, 0},
        CommandLineCase{{}, "uci\nisready\nquit\n", uci_quit, 0},
        CommandLineCase{{}, "UCInewgame\nisready\nquit\n", uci_quit, 0},
        // "quit" during the handshake ends the program at once.
        CommandLineCase{{"uci"}, "quit\n", no_rc + uci_handshake, 0},
        CommandLineCase{{"ics"}, "quit\n", xboard_quit, 0},
        CommandLineCase{{"icspboff"}, "quit\n", xboard_quit, 0},
        CommandLineCase{{}, "xboard\nquit\n", xboard_quit, 0},
        CommandLineCase{{}, "XBOARD\nquit\n", xboard_quit, 0},
        CommandLineCase{{}, "fritz\nquit\n", xboard_quit, 0},
        // A line that names no mode is dropped: console mode.
        CommandLineCase{{}, "go\n\nquit\nn\n", console_quit, 0},
        CommandLineCase{{"-g", "-t", "-hc", "-b"}, "go\nquit\nn\n",
                        no_rc + "Eroeffnungsbuch abgeschaltet\nunentschieden\n" + farewell, 0},
        CommandLineCase{{"nosuchfile"}, "go\n\nquit\nn\n", "mirkol: can't open nosuchfile\n" + console_quit, 0},
        // End of input ends the program with -1; the exit handler still runs.
        CommandLineCase{{"uci"}, "isready\n", uci_setup + exit_lines, 255},
        CommandLineCase{{}, "uci\nisready\n", uci_setup + exit_lines, 255}));

TEST(CommandLine, SmpDeletesOnlyTheWorkerLogsOfItsNumber) {
  TempDir dir;
  dir.touch("mirkol_p1.out");
  dir.touch("mirkol_p2.out");
  RunResult r = run_program(engine, {"-smp2"}, "go\n\nquit\nn\n", dir.path.string());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_FALSE(dir.has("mirkol_p1.out"));
  EXPECT_TRUE(dir.has("mirkol_p2.out"));

  // The first run deleted this file, so it has to exist again before the loop can show that these
  // arguments leave it alone.
  dir.touch("mirkol_p1.out");
  for (const char* arg : {"-smp0", "-smp-3", "-SMP1"}) {
    r = run_program(engine, {arg}, "go\n\nquit\nn\n", dir.path.string());
    EXPECT_EQ(r.exit_code, 0) << arg;
    EXPECT_TRUE(dir.has("mirkol_p1.out")) << arg;
  }
  // A refused process count must end the program before a log is deleted, so both files are still
  // expected.
  r = run_program(engine, {"-smp3"}, "go\n\nquit\nn\n", dir.path.string());
  EXPECT_NE(r.exit_code, 0);
  EXPECT_TRUE(dir.has("mirkol_p1.out"));
  EXPECT_TRUE(dir.has("mirkol_p2.out"));
}

// "NUL" is a device on Windows but an ordinary file name here, so opening it for output would
// leave a file behind. Both spellings are checked because file names are case-sensitive.
TEST(CommandLine, NoFileNamedNulAppears) {
  TempDir dir;
  run_program(engine, {"uci"}, "quit\n", dir.path.string());
  run_program(engine, {}, "go\n\nquit\nn\n", dir.path.string());
  EXPECT_FALSE(dir.has("NUL"));
  EXPECT_FALSE(dir.has("nul"));
}

TEST(CommandLine, WorksWhenStartedThroughPath) {
  TempDir dir;
  std::string bin = std::filesystem::path(program_copy(dir.path / "bin", "MirkolUCI")).parent_path().string();
  // "exec" replaces the shell, so status and output are those of the engine itself. It is called
  // by its bare name and runs from the copy, as uci_quit expects no book.
  RunResult r = run_program("/bin/sh", {"-c", "PATH=" + bin + ":$PATH; exec MirkolUCI uci"}, "isready\nquit\n",
                            dir.path.string());
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, uci_quit);
}

// A bitbase file of the wrong size in the working directory counts as missing.
TEST(CommandLine, ShortOrLongBitbaseEndsTheProgram) {
  // The sizes lie one byte below and one byte above 12288, so a check for a minimum size alone
  // would not pass.
  for (int size : {12287, 12289}) {
    TempDir dir;
    std::ofstream(dir.path / "kbk.bit") << std::string(size_t(size), '\0');
    RunResult r = run_program(engine, {"uci"}, "isready\nquit\n", dir.path.string());
    EXPECT_EQ(r.exit_code, 255) << size;
    // rfind() with position 0 can match only at the very start, which makes this a test for a
    // prefix; what follows the message is left open.
    EXPECT_EQ(r.out.rfind(no_rc + uci_handshake + "can't open kbk.bit\n", 0), 0u) << r.out;
  }
  // A fresh directory keeps this case to one bad file, kbkb.bit.
  TempDir dir;
  std::ofstream(dir.path / "kbkb.bit") << std::string(100, '\0');
  RunResult r = run_program(engine, {"uci"}, "isready\nquit\n", dir.path.string());
  EXPECT_EQ(r.exit_code, 255);
  EXPECT_EQ(r.out.rfind(no_rc + uci_handshake + "can't open kbkb.bit\ninfo string can't open kbkb.bit\n", 0), 0u) << r.out;
}

TEST(ProgramPath, BareNameIsTheRunningProgram) {
  char path[4096];
  // A name without a slash says nothing about the directory, so the path comes from the running
  // process, here the test program. A name with a slash is handed back unchanged.
  own_program_path("some-bare-name", path, sizeof path);
  EXPECT_EQ(std::filesystem::path(path), std::filesystem::read_symlink("/proc/self/exe"));
  own_program_path("./dir/prog", path, sizeof path);
  EXPECT_STREQ(path, "./dir/prog");
}

struct SignalCase {
  std::vector<std::string> args;
  std::string first_input;
  std::string expected_head;  // the output begins with it
  std::string expected_tail;  // and ends with it; the set-up may print more between, depending on when the signal came
};
void PrintTo(const SignalCase& c, std::ostream* out) { for (const std::string& a : c.args) *out << a << ' '; *out << "input \"" << c.first_input.substr(0, c.first_input.find('\n')) << "\""; }

class EndsOnSignal : public ::testing::TestWithParam<SignalCase> {};

// SIGTERM runs the handler once, then ends the process by the signal itself.
TEST_P(EndsOnSignal, Once) {
  const SignalCase& c = GetParam();
  TempDir dir;
  Child child(engine, c.args, dir.path.string());
  child.send(c.first_input);
  // Before the handler is installed SIGTERM would end the process silently, and the test would say
  // nothing about the handler.
  ASSERT_TRUE(child.wait_for_handler(SIGTERM, 10000));
  kill(child.pid(), SIGTERM);
  RunResult r = child.finish(10000);
  EXPECT_EQ(r.signal, SIGTERM);
  EXPECT_EQ(r.out.rfind(c.expected_head, 0), 0u) << r.out;
  // Has to stop the test here: with a shorter output the unsigned subtraction below would wrap and
  // substr() would throw.
  ASSERT_GE(r.out.size(), c.expected_tail.size()) << r.out;
  EXPECT_EQ(r.out.substr(r.out.size() - c.expected_tail.size()), c.expected_tail) << r.out;
  // The first and the last occurrence coincide, so the handler's message was printed once and not
  // again by a nested call.
  EXPECT_EQ(r.out.find("s' hat gecrasht"), r.out.rfind("s' hat gecrasht")) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Cases, EndsOnSignal,
                         ::testing::Values(SignalCase{{"uci"}, "isready\n", no_rc, exit_lines + "\n\ts' hat gecrasht\tSignal=15\n"},
                                           SignalCase{{}, "xboard\n", "Chess\n" + no_rc, "\n\ts' hat gecrasht\tSignal=15\n"},
                                           SignalCase{{}, "go\n", no_rc, "\n\ts' hat gecrasht\tSignal=15\n"}));

}  // namespace
