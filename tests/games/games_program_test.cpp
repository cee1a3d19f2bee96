// The game-file and settings commands of the engine program, driven over pipes and from
// command files: the configuration file, nicht and nur, load and save, the listing in UCI
// mode, the listing on SIGTERM, help, doku, DR and pbfreq.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <string>
#include <vector>

#include "process_driver.h"
#include "program_output.h"

namespace {

const std::string engine = program_path("MirkolUCI");

// Console input on a pipe, the opening book off: the first line chooses the console; the last
// two leave the game and decline another one.
RunResult console_stdin(const TempDir& dir, const std::string& commands) {
  return run_program(engine, {"-b", "aus"}, "\n" + commands + "quit\nn\n", dir.path.string(), 60000);
}

// The same from a command file, with the search cut to a few iterations.
RunResult console_file(const TempDir& dir, const std::string& commands) {
  dir.write("cmds", "max_it\n3\n" + commands + "quit\nn\n");
  return run_program(engine, {"-b", "aus", "cmds"}, "", dir.path.string(), 60000);
}

const std::string config_at_start =
    "fdsplv=-8\n"
    "A=1\nautoana=0\nBD=0\nbook=0\nbs=0\nbz=0\nbzh=0\nbec=1\nchess232=0\ncomputer=0\nflip=0\nforce=1\nfritz=0\n"
    "inter=1\nlearn=1\nlogall=1\nm=1\nmono=0\nMZ=1\npb=0\nrecapext=1\nrfpv=0\ns=0\nshorttest=0\nsummary=0\n"
    "swcheckxt=1\nswhistory=1\nswmate=1\nswnojmtk=0\nswquiet=0\nswsmppv=1\nz=1\n"
    "level=8\npbfreq=2\n";

// Right after the start, init writes every switch and the values off their table defaults.
TEST(Config, InitAtTheStart) {
  TempDir dir;
  RunResult r = console_stdin(dir, "init\n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(dir.read("mirkol.cfg"), config_at_start);
  EXPECT_EQ(count_of(config_at_start, "\n"), 35);
  EXPECT_FALSE(dir.has("mirkol.cfg.tmp"));
}

// What init wrote reads back to the same file.
TEST(Config, WriteReadWrite) {
  TempDir dir;
  console_stdin(dir, "window\n30\npbfreq\n5\npb\nm\ninit\n");
  std::string first = dir.read("mirkol.cfg");
  expect_in_order(first, {"window=30\n", "m=0\n", "pb=1\n", "pbfreq=5\n"});
  console_stdin(dir, "init\n");
  EXPECT_EQ(dir.read("mirkol.cfg"), first);
}

struct ConfigCase {
  const char* name;
  std::string cfg;
  std::vector<std::string> present;  // lines the next init writes
  std::vector<std::string> absent;
};
void PrintTo(const ConfigCase& c, std::ostream* out) { *out << c.name; }

class DamagedConfig : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(DamagedConfig, ReadsSafely) {
  const ConfigCase& c = GetParam();
  TempDir dir;
  dir.write("mirkol.cfg", c.cfg);
  RunResult r = console_stdin(dir, "init\n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  std::string cfg = "\n";
  cfg += dir.read("mirkol.cfg");
  for (const std::string& line : c.present) EXPECT_NE(cfg.find("\n" + line + "\n"), std::string::npos) << line << cfg;
  for (const std::string& line : c.absent) EXPECT_EQ(cfg.find("\n" + line + "\n"), std::string::npos) << line << cfg;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedConfig,
    ::testing::Values(ConfigCase{"level_out_of_range", "level=99\n", {"level=15"}, {}},
                      ConfigCase{"negative_level", "level=-3\n", {}, {"level=8", "level=-3"}},
                      ConfigCase{"pbfreq_zero", "pbfreq=0\n", {"pbfreq=1"}, {}},
                      ConfigCase{"pbfreq_no_number", "pbfreq=abc\n", {"pbfreq=1"}, {}},
                      ConfigCase{"variable_clamped", "window=99999\n", {"window=1024"}, {}},
                      ConfigCase{"empty_value_with_cr", "fwking=\r\n", {"fwking=0"}, {}},
                      ConfigCase{"name_with_blank", "fkpin =20\nfkpin=30\n", {"fkpin =20"}, {"fkpin=30"}},
                      ConfigCase{"hash_book_display_not_restored", "bzh=1\n", {"bzh=0"}, {}},
                      ConfigCase{"switch_without_routine", "swquiet=1\r\nchess232=1\n", {"swquiet=1", "chess232=1"}, {}},
                      ConfigCase{"unknown_and_malformed", "unknown=5\nnoequals\n=7\n\x01\x02=3\n", {"level=8"}, {"unknown=5"}},
                      ConfigCase{"huge_number", "window=99999999999999999999\n", {"window=1024"}, {}}),
    [](const ::testing::TestParamInfo<ConfigCase>& p) { return std::string(p.param.name); });

// A command file as input leaves the configuration file unread.
TEST(Config, CommandFileIgnoresIt) {
  TempDir dir;
  dir.write("mirkol.cfg", "window=30\n");
  dir.write("cmds", "init\nquit\nn\n");
  RunResult r = run_program(engine, {"-b", "aus", "cmds"}, "", dir.path.string(), 60000);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(dir.read("mirkol.cfg"), config_at_start);
}

// nur restricts the engine to the listed moves; nicht takes eleven moves and refuses the
// twelfth, r takes the last one back.
TEST(MoveLists, NurMakesTheEnginePlayTheMove) {
  TempDir dir;
  dir.write("mirkol.rc", "logfile=true\n");
  RunResult r = console_file(dir, "nur\nh2h3\n0\ngo\n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  std::string log = dir.read("mirkol1.out");
  expect_in_order(log, {"Only-Moves: Nur h2-h3   \n", "ComputerZug 1 ist h2-h3"});
}

TEST(MoveLists, NichtTakesElevenMoves) {
  TempDir dir;
  dir.write("mirkol.rc", "logfile=true\n");
  RunResult r = console_file(dir, "nicht\na2a3\na2a4\nb2b3\nb2b4\nc2c3\nc2c4\nd2d3\nd2d4\ne2e3\ne2e4\nf2f3\nf2f4\n"
                                  "x9\nr\ng2g3\n0\n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(count_of(r.out, "*** unzulaessiger Zug "), 2) << r.out;
  std::string log = dir.read("mirkol1.out");
  expect_in_order(log, {"unzulaessiger Zug: f2f4\n", "unzulaessiger Zug: x9\n",
                        "NoNo-Moves: Nicht a2-a3  a2-a4  b2-b3  b2-b4  c2-c3  c2-c4  d2-d3  d2-d4  e2-e3  e2-e4  "
                        "g2-g3   \n"});
}

TEST(MoveLists, QuitEmptiesTheList) {
  TempDir dir;
  dir.write("mirkol.rc", "logfile=true\n");
  RunResult r = console_file(dir, "nur\ne2e4\nq\ngo\n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  std::string log = dir.read("mirkol1.out");
  expect_in_order(log, {"Only-Moves:  \n", "ComputerZug 1 ist "});
}

// A fixed time per move that no level row holds goes on into the next game: row 0 holds no
// clock, so applying it would give the engine 0 minutes for the game.
TEST(GameCommands, FixedTimeGoesOnIntoTheNextGame) {
  TempDir dir;
  dir.write("mirkol.rc", "logfile=true\n");
  RunResult r = console_file(dir, "abstim\n1\nnew\ngo\n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  std::string second = dir.read("mirkol2.out");
  EXPECT_NE(second.find("ComputerZug 1 ist "), std::string::npos) << second;
  EXPECT_EQ(second.find("ALLZeitlimit:= 0 "), std::string::npos) << second;
  EXPECT_EQ(second.find("Zeitueberschreitung"), std::string::npos) << second;
}

// save and load at the console: ".gam" replaced, PGN appended with its questions, a game
// number after a blank, the name tried with ".gam", and learning off after a load.
TEST(GameCommands, SaveAndLoad) {
  TempDir dir;
  RunResult r = console_file(dir, "e2e4\nsave\ng1.gam\nsave\ngames.pgn\nMy Event\nHome\nj\ng1f3\nsave\n"
                                  "games.pgn\nload\nnone\ng1\nlearn\nload\ngames.pgn 2\ninit\n");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  expect_in_order(r.out, {"konnte Datei nicht oeffnen!", "Partie g1 geladen", "Partie games.pgn 2 geladen"});
  std::string pgn = dir.read("games.pgn");
  EXPECT_EQ(count_of(pgn, "[Event \"My Event\"]\n[Site \"Home\"]\n"), 2) << pgn;
  EXPECT_NE(pgn.find("1. e4 "), std::string::npos) << pgn;
  EXPECT_NE(dir.read("mirkol.cfg").find("\nlearn=0\n"), std::string::npos);
  EXPECT_EQ(dir.read("g1.gam").rfind("MIRKOLUCI Version 3.61\nGegner\n", 0), 0u);
}

// In UCI mode every list appends to "xboard.lst".
TEST(Listing, UciAppends) {
  TempDir dir;
  RunResult r = run_program(engine, {}, "uci\nisready\nposition startpos moves e2e4\nlist\nlist\nquit\n",
                            dir.path.string(), 60000);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(count_of(r.out, "info string Partie nach mirkol.lst geschrieben\n"), 2) << r.out;
  std::string lst = dir.read("xboard.lst");
  EXPECT_EQ(count_of(lst, "Version 3.61 auf "), 2) << lst;
  EXPECT_EQ(count_of(lst, "\n 1. e2-e4  "), 2) << lst;
}

// SIGTERM in the middle of a search in xboard mode leaves a whole listing behind and ends the
// program by the signal.
TEST(Listing, SigtermDuringTheSearch) {
  for (int run = 0; run < 4; run++) {
    TempDir dir;
    Child child(engine, {"-b", "aus"}, dir.path.string());  // a search, not a book move
    child.send("xboard\nlevel 0 5 0\npost\ne2e4\n");
    std::string line;
    bool searching = false;
    while (!searching && child.read_line(line, 20000)) searching = line.rfind(" 2.", 0) == 0;
    ASSERT_TRUE(searching) << run;
    ASSERT_TRUE(child.wait_for_handler(SIGTERM, 5000));
    kill(child.pid(), SIGTERM);
    RunResult r = child.finish(5000);
    EXPECT_EQ(r.signal, SIGTERM) << run;
    std::string lst = dir.read("xboard.lst");
    EXPECT_EQ(lst.rfind("Version 3.61 auf ", 0), 0u) << lst;
    EXPECT_NE(lst.find("\n 1. e2-e4  "), std::string::npos) << lst;
    EXPECT_EQ(lst.back(), '\n') << lst;
  }
}

// help lists the commands page by page and then the legal moves; doku (no viewer on an empty
// PATH: the message waits for a line), DR and pbfreq.
TEST(ConsoleCommands, HelpDokuPrinterPbfreq) {
  TempDir dir;
  dir.write("mirkol.rc", "logfile=true\n");
  dir.write("cmds", "max_it\n3\nhelp\n\n\n\n\ndoku\n\nDR\ne2e4\nDR\npbfreq\n0\n1001\n5\nquit\nn\n");
  RunResult r = run_program("/bin/sh", {"-c", "PATH=/nonexistent exec \"$0\" -b aus cmds", engine}, "",
                            dir.path.string(), 60000);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  expect_in_order(r.out, {"moegl.Parameter: ", "<init>: Konfig. sichern", "moegliche Zuege:",
                          "a2-a3     ", "moegliche Switches mit swi anzeigen !\n", "Dokumentation nicht verfuegbar",
                          "Druckausgabe EIN", "Druckausgabe AUS"});
  EXPECT_EQ(r.out.find("<AN>"), std::string::npos);  // rows without a help text are left out
  EXPECT_EQ(dir.read("printer").rfind("e2-e4\n\t", 0), 0u) << dir.read("printer");
  EXPECT_NE(dir.read("mirkol1.out").find("Keyboard-Frequenz in Perm.Brain := 5\n"), std::string::npos);
}

}  // namespace
