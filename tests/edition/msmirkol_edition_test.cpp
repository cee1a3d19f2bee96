// msmirkol over pipes: its command line, the switch listing, no rc file and no shared section,
// mate values in the ICS thinking lines of both programs, a tablebase mate through the EPD Kit
// and a database move played without a search.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "edition_support.h"
#include "process_driver.h"
#include "tables/tb_probe.h"
#include "tables/tbkit.h"

namespace {

constexpr int WAIT_MS = 60000;
const std::string msmirkol = program_path("msmirkol");
const std::string engine = program_path("MirkolUCI");

TEST(MsmirkolCommandLine, NoSmpNoUciAndItsUsage) {
  TempDir d;
  // The message names only the letter s, so the option is refused at its first letter and not read
  // as a word.
  RunResult r = run_program(msmirkol, {"-smp2"}, "", d.path.string());
  EXPECT_EQ(r.out, "mirkol: unknown option s\n");
  r = run_program(msmirkol, {"?"}, "\n", d.path.string());
  // rfind with position 0 looks only at the start of the text, so a result of 0 means that the
  // output begins with the usage.
  EXPECT_EQ(r.out.rfind("Aufruf: mirkol [-t] [-g] [ics] [-p] [[-e|epd] <epdfile>]\n"
                        " [[-p|-pgn] <pgnfile>] [-hc[N]] [-b <book>]<filename>\n"
                        "       Die Datei <filename> enthaelt Mirkol-Kommandos\n",
                        0),
            0u)
      << r.out;
  EXPECT_EQ(r.out.find("smp"), std::string::npos);
  EXPECT_NE(r.out.find("\t-b <book>: Eroeffnungsbuch <book> waehlen\n"), std::string::npos);
  // "uci" is a command file here; the first line names no mode.
  d.write("mirkol.rc", "logfile=false\nhash=1\n");
  // The rc file written above asks for no log. That mirkol1.out appears all the same shows that
  // the file had no effect.
  r = run_program(msmirkol, {"uci"}, "xboard\n\nquit\nn\n", d.path.string(), WAIT_MS);
  EXPECT_NE(r.out.find("mirkol: can't open uci\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Chess\n"), std::string::npos);
  EXPECT_EQ(r.out.find("info string"), std::string::npos);  // no rc file read
  EXPECT_TRUE(d.has("mirkol1.out"));                        // the log is always written
  EXPECT_EQ(r.exit_code, 0);
}

// A copy of the test databases with the readme the start-up check looks for.
void copy_databases(const TempDir& d) {
  std::filesystem::create_directory(d.path / "egdb");
  for (const auto& f : std::filesystem::directory_iterator(MIRKOL_EGDB_DIR))
    if (f.is_regular_file()) std::filesystem::copy_file(f.path(), d.path / "egdb" / f.path().filename());
  d.write("egdb/readme", "databases\n");
}

// A missing file gives an empty string, in which a check for an absent text would hold as well.
// The tests therefore pair such a check with one for a text that must be there.
std::string log_of(const TempDir& d) {
  std::ifstream in(d.path / "mirkol1.out");
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(MsmirkolConsole, SwiListsTheEditionsSwitchesAndTheHashIsPrivate) {
  TempDir d;
  copy_databases(d);
  // The child inherits the environment when it starts, so the variable must be set before and can
  // be removed right after. Later children then start without it.
  setenv("EGDB", (d.path / "egdb").c_str(), 1);
  Child c(msmirkol, {}, d.path.string());
  unsetenv("EGDB");
  c.send("\nswi\n");
  std::string line;
  // Reads up to the <A> line of the listing, which shows that the program has finished its
  // start-up. The loop also ends if no line comes within five seconds.
  while (c.read_line(line, 5000) && line.find("<A>") == std::string::npos) {
  }
  // Checked while the child is still running, because a shared section named after its pid might
  // be gone once it has quit.
  EXPECT_FALSE(std::filesystem::exists("/dev/shm/MirkolHash" + std::to_string(c.pid())));
  c.send("\n\n\n\nquit\nn\n");
  RunResult r = c.finish(WAIT_MS);
  EXPECT_EQ(r.exit_code, 0);
  const std::string& out = r.out;
  EXPECT_NE(out.find("<egdb>: EndSpiel-Datenbank EIN"), std::string::npos) << out;
  EXPECT_NE(out.find("<egverbose>: EndSpiel-DB verbose EIN"), std::string::npos);
  EXPECT_NE(out.find("<koord>: (Koord)inaten zeigen EIN"), std::string::npos);
  EXPECT_NE(out.find("<quendrill>: mit QuendrillHeuristik EIN"), std::string::npos);
  EXPECT_EQ(out.find("swsmppv"), std::string::npos);
  std::string log = log_of(d);
  EXPECT_NE(log.find("MHashConfig: kb_avail= 384KB"), std::string::npos);
  EXPECT_EQ(log.find("CreateFileMapping"), std::string::npos);
}

// The value of the thinking lines of an ICS search of a mate position.
struct MateCase {
  // The same boards are given to both programs, whose mate values differ; value is the number
  // expected in the last thinking line.
  const char* name;
  const char* program;
  const char* fen;
  int value;
};
void PrintTo(const MateCase& c, std::ostream* os) { *os << c.name; }

class IcsMateTest : public ::testing::TestWithParam<MateCase> {};

TEST_P(IcsMateTest, ThinkingLinesCarryTheEditionsMateValue) {
  TempDir d;
  d.write("pos.epd", std::string(GetParam().fen) + "\n");
  Child c(program_path(GetParam().program), {"ics", "-e", "pos.epd"}, d.path.string());
  c.send("post\ngo\n");
  std::string line, values;
  // Matches the iteration number with its dot, a tab, the signed value and another tab; the second
  // group is the value.
  std::regex thinking(R"(^ *(\d+)\.\t(-?\d+)\t)");
  while (c.read_line(line, WAIT_MS)) {
    std::smatch m;
    // Each thinking line replaces the value before it, so the deepest one counts. Without any such
    // line the string stays empty and the comparison fails.
    if (std::regex_search(line, m, thinking)) values = m[2];
    // The line with " ... " announces the move played, so no thinking line of this search is
    // expected after it.
    if (line.find(" ... ") != std::string::npos) break;
  }
  c.send("quit\n");
  c.finish(WAIT_MS);
  EXPECT_EQ(values, std::to_string(GetParam().value));
}

// For a mate in n, msmirkol shows 32767 - 128 n, so 32639 and 32511. MirkolUCI counts plies, 32767
// - (2 n - 1), so 32766 and 32764.
INSTANTIATE_TEST_SUITE_P(
    Mates, IcsMateTest,
    ::testing::Values(MateCase{"msmirkol_mate_in_one", "msmirkol", "6k1/8/6K1/8/8/8/8/R7 w - - 0 1", 32639},
                      MateCase{"msmirkol_mate_in_two", "msmirkol", "7k/8/5K2/8/8/8/8/6R1 w - - 0 1", 32511},
                      MateCase{"mirkoluci_mate_in_one", "MirkolUCI", "6k1/8/6K1/8/8/8/8/R7 w - - 0 1", 32766},
                      MateCase{"mirkoluci_mate_in_two", "MirkolUCI", "7k/8/5K2/8/8/8/8/6R1 w - - 0 1", 32764}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(MsmirkolTables, AKrkSearchThroughTheKitShowsTheRightMate) {
  if (!have_gtb()) GTEST_SKIP() << "no tables in " << gtb_dir;
  // The distance from the main probe in the test process.
  const char* fen = "8/8/8/4k3/8/8/8/R3K3 w - - 0 1";
  tables_init(0);
  use_tables(gtb_dir);
  setup_any(fen);
  int v;
  // The probe must succeed, since n is taken from v and both expected texts are built from n.
  ASSERT_EQ(probe_egtb(0, 0, &v), 1);
  int n = (32767 - v) / 2;  // MirkolUCI's table value of a win in n moves: 32767 - 2 n
  // The test process lets go of the tables here; the child finds them by itself through TBPATH.
  use_tables("");
  TempDir d;
  d.write("pos.epd", std::string(fen) + "\n");
  setenv("TBPATH", gtb_dir.c_str(), 1);
  Child c(msmirkol, {"ics", "-e", "pos.epd"}, d.path.string());
  unsetenv("TBPATH");
  c.send("post\ngo\n");
  std::string line, last;
  while (c.read_line(line, WAIT_MS)) {
    if (line.find('\t') != std::string::npos) last = line;
    if (line.find(" ... ") != std::string::npos) break;
  }
  c.send("quit\n");
  c.finish(WAIT_MS);
  char value[32];
  // A probe value of 32747 would give n = 10 and the text 31487. The tabs on both sides keep the
  // number from matching part of a longer one.
  std::snprintf(value, sizeof value, "\t%d\t", 32767 - 128 * n);
  EXPECT_NE(last.find(value), std::string::npos) << last << " n=" << n;
  std::string log = log_of(d);
  char text[32];
  // The width of 2 pads a one-digit n with a blank on the right, so the text must contain that
  // blank as well.
  std::snprintf(text, sizeof text, "Wert:   M%-2d ", n);
  EXPECT_NE(log.find(text), std::string::npos) << text;
  EXPECT_NE(log.find("EPDGLUE: 10 tablebase file(s) found in the " + gtb_dir + " directory.\n"), std::string::npos);
}

TEST(MsmirkolTables, ADatabaseWinIsPlayedWithoutASearch) {
  TempDir d;
  copy_databases(d);
  d.write("pos.epd", "8/8/8/8/3k4/8/8/R6K w - - 0 1\n");
  setenv("EGDB", (d.path / "egdb").c_str(), 1);
  Child c(msmirkol, {"ics", "-e", "pos.epd"}, d.path.string());
  unsetenv("EGDB");
  // The clocks are in hundredths of a second, 1000 seconds for each side, so time pressure cannot
  // be what keeps the program from searching.
  c.send("post\ntime 100000\notim 100000\ngo\n");
  std::string line, out;
  while (c.read_line(line, WAIT_MS)) {
    out += line + "\n";
    if (line.find(" ... ") != std::string::npos) break;
  }
  c.send("quit\n");
  c.finish(WAIT_MS);
  EXPECT_NE(out.find("\t30847\t"), std::string::npos) << out;  // 32767 - 15 x 128: mate in fifteen
  EXPECT_NE(out.find("1. ... a1d1"), std::string::npos) << out;
  std::string log = log_of(d);
  EXPECT_NE(log.find("get_egmove: "), std::string::npos);
  // Together with the get_egmove line above, the absence of any depth line shows that the move
  // came from the database.
  EXPECT_EQ(log.find("info depth"), std::string::npos);
}

}  // namespace
