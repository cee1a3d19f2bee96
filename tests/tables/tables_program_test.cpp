// The tables in the engine program: tablebases over UCI, the bitbase count at start, and the
// console commands that clear and dump the hash tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "process_driver.h"
#include "program_output.h"
#include "table_support.h"

namespace {

// Runs the real engine as a child process and judges it by its output, its log and the files it
// leaves. The UCI tests talk to a live process line by line, while the console tests hand over a
// command file and look at the finished run. Each test works in a temporary directory of its own,
// which holds the settings file, the log and the dumps, so runs meet only where a test starts two
// in the same directory. WAIT_MS is the time limit given to every wait.
constexpr int WAIT_MS = 30000;
const std::string engine = program_path("MirkolUCI");

bool any_has(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

// An empty bestmove accepts any move, for rows where the search may choose freely.
struct UciCase {
  const char* name;
  const char* options;  // setoption lines before the first isready
  const char* bestmove;  // its beginning
  bool tbhits;          // the last node line counts tablebase hits
  const char* score;    // a text of some info line
};
void PrintTo(const UciCase& c, std::ostream* out) { *out << c.name; }

class UciTables : public ::testing::TestWithParam<UciCase> {};

TEST_P(UciTables, RootFilterAndProbes) {
  // The tables belong to a system package, so a machine without them skips the test instead of
  // failing.
  if (!have_gtb()) GTEST_SKIP() << "no tables in " << gtb_dir;
  const UciCase& c = GetParam();
  TempDir dir;
  Child e(engine, {}, dir.path.string());
  // The options go out before isready, so readyok shows that they have been handled before the
  // search starts.
  e.send(std::string("uci\n") + c.options + "isready\n");
  lines_until(e, "readyok", WAIT_MS);
  e.send("position fen 8/8/8/8/8/3k4/1P6/K7 w - - 0 1\ngo depth 5\n");
  std::vector<std::string> out = lines_until(e, "bestmove", WAIT_MS);
  // rfind from position 0 tests for a prefix, so a ponder move after the best move does no harm.
  EXPECT_EQ(out.back().rfind(std::string("bestmove ") + c.bestmove, 0), 0u) << out.back();
  // Later lines overwrite earlier ones, leaving the final count. If no line had a count, the
  // string would stay empty and a row that expects no hits would fail.
  std::string last_nodes;
  for (const std::string& l : out)
    if (l.find(" tbhits ") != std::string::npos) last_nodes = l;
  EXPECT_EQ(last_nodes.find(" tbhits 0") == std::string::npos, c.tbhits) << last_nodes;
  EXPECT_TRUE(any_has(out, c.score)) << c.score;
  e.send("quit\n");
  // Signal 0 means that the engine ended by itself after quit and was not killed.
  EXPECT_EQ(e.finish(WAIT_MS).signal, 0);
}

// The second row gives the same path as the first but switches the tables off, which shows that
// the path alone does not bring them into use.
INSTANTIATE_TEST_SUITE_P(
    Options, UciTables,
    ::testing::Values(UciCase{"tablebases", "setoption name NalimovPath value /usr/share/gaviotatb/gtb4\n", "a1a2", true,
                              "score mate 25 "},
                      UciCase{"tablebases_off",
                              "setoption name NalimovPath value /usr/share/gaviotatb/gtb4\n"
                              "setoption name Use TableBases value false\n",
                              "", false, " pv "},
                      UciCase{"no_tablebases", "", "", false, " pv "}),
    [](const ::testing::TestParamInfo<UciCase>& i) { return std::string(i.param.name); });

TEST(UciBitbases, CountedAtStart) {
  TempDir dir;
  std::filesystem::create_directory(dir.path / "bb");
  // resize_file needs an existing file, and the comma operator makes touch run first. The size is
  // 64 * 64 * 64 records of 8 bytes = 2097152.
  std::filesystem::resize_file((dir.touch("bb/ktbktb5.bit"), dir.path / "bb/ktbktb5.bit"), 2097152);
  // This file stays empty and is still expected in the count, so counting at the start does not
  // depend on its size.
  dir.touch("bb/kppkpa2.bit");
  // The path is written without a closing slash; the message expected below shows it with one.
  dir.write("mirkol.rc", "bbpath=" + (dir.path / "bb").string() + "\n");
  Child e(engine, {}, dir.path.string());
  e.send("uci\nisready\n");
  std::vector<std::string> out = lines_until(e, "readyok", WAIT_MS);
  EXPECT_TRUE(any_has(out, "info string 1 KTBkt, 0 KDBkd, 1 KBBkb BitBases in " + (dir.path / "bb").string() +
                               "/ gefunden"));
  e.send("quit\n");
  e.finish(WAIT_MS);
}

// ihash, hashsave and hashload at the console, from a command file.
TEST(HashCommands, ClearSaveAndLoad) {
  TempDir dir;
  // Without this setting the run would not be sure to leave the log that is read below.
  dir.write("mirkol.rc", "logfile=true\n");
  // Saving comes before loading, so that the load finds dumps of the right size; ihash clears the
  // tables afterwards.
  dir.write("cmds", "\nhashsave\nhashload\nihash\nquit\nn\n");
  RunResult r = run_program(engine, {"cmds"}, "", dir.path.string(), WAIT_MS);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  // ASSERT, because file_size throws on a missing file. The main dump is a 16-byte head and two
  // halves, each with 4 entries beyond its 131072, as many as there are probes: 4194448 bytes.
  ASSERT_TRUE(dir.has("hash.dmp"));
  ASSERT_TRUE(dir.has("phash.dmp"));
  // The automatic 5120 KB: 262144 main entries of 16 bytes with 4 probes, 16384 pawn entries of 32.
  EXPECT_EQ(std::filesystem::file_size(dir.path / "hash.dmp"), 16u + 2 * (131072 + 4) * 16);
  // The pawn table has no extra entries: 8 + 524288 = 524296 bytes.
  EXPECT_EQ(std::filesystem::file_size(dir.path / "phash.dmp"), 8u + 16384 * 32);
  std::string log = dir.read("mirkol1.out");
  // Each text must occur somewhere in the log; their order is not checked.
  for (const char* t : {"dump_hash ok\n", "dump_phash ok\n", "load_hash ok\n", "load_phash ok\n",
                        "HashTable initialized\n", "Cleared Hashtable Hashsize : 262144, 4 Probes\n"})
    EXPECT_NE(log.find(t), std::string::npos) << t;
}

// Dumps of tables of another size are named with both sizes and not read.
TEST(HashCommands, DumpOfAnotherSizeIsNamed) {
  TempDir dir;
  dir.write("mirkol.rc", "logfile=true\n");
  dir.write("save", "hashsave\nquit\nn\n");
  // The first run only makes the dumps, at the default size. The second run reads them from the
  // same directory, so a failure here ends the test.
  ASSERT_EQ(run_program(engine, {"-b", "aus", "save"}, "", dir.path.string(), WAIT_MS).exit_code, 0);
  dir.write("load", "hashload\nquit\nn\n");
  RunResult r = run_program(engine, {"-b", "aus", "-hc16", "load"}, "", dir.path.string(), WAIT_MS);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  // The text stops before the size of the current table, so the test does not depend on what -hc16
  // yields.
  EXPECT_NE(r.out.find("hash.dmp hat eine andere Groesse (262144 Eintraege, die Tabelle "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("phash.dmp hat eine andere Groesse (16384 Eintraege, die Tabelle "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Error reading"), std::string::npos) << r.out;
  std::string log = dir.read("mirkol1.out");
  // The sizes are compared before loading begins, so not even the start message may appear.
  EXPECT_EQ(log.find("load_hash start"), std::string::npos) << log;
  EXPECT_EQ(log.find("load_phash start"), std::string::npos) << log;
}

TEST(HashCommands, UnwritableDumpIsReported) {
  TempDir dir;
  // A directory of that name cannot be opened for writing by any user, root included, which file
  // permissions would not ensure.
  std::filesystem::create_directory(dir.path / "hash.dmp");
  dir.write("cmds", "\nhashsave\nhashload\nquit\nn\n");
  RunResult r = run_program(engine, {"cmds"}, "", dir.path.string(), WAIT_MS);
  // A failed dump is only reported; the commands after it still run and the program ends normally.
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("konnte Hash-Datei hash.dmp nicht oeffnen"), std::string::npos) << r.out;
}

}  // namespace
