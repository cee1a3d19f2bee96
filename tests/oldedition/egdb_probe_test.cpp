// egdb_probe run as a process on the test databases: the database's move in KQK, KRK and KPK
// positions, the restricted search, and bad directories, files and positions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "egdb_support.h"
#include "process_driver.h"

namespace {

struct ProbeCase {
  const char* name;
  const char* fen;
  const char* expected;  // lines the output holds, in this order
};
void PrintTo(const ProbeCase& c, std::ostream* out) { *out << c.name; }

// The scores follow the distance to mate: M 1 gives 32767 - 128 = 32639 and M 5 gives 32767 - 5 *
// 128 = 32127. In RookDefence several king moves last 15 moves, and the first one listed, Kc5, is
// the one expected.
const ProbeCase probe_cases[] = {
    {"QueenMatesInOne", "8/8/8/8/8/2K5/7Q/k7 w - - 0 1", "Matt in  1 Zuegen\nKb4 M 3\n"},
    {"RookMates", "8/8/8/8/3k4/8/8/R6K w - - 0 1", "Matt in 15 Zuegen\nTa2 M17\n"},
    {"PawnWins", "k7/8/1K6/1P6/8/8/8/8 w - - 0 1", "Gewinn in 11 Zuegen\nKc7 *11\nKa5  = \nKc5  = \nKa6 *15\nKc6 *17\nbest b6c7\nscore 3392\n"},
    {"PawnPromotes", "8/2P5/8/8/8/8/k7/2K5 w - - 0 1", "c8D M 5\nKd2 * 7\nKc2 * 6\nKd1 * 8\nbest c7c8q\nscore 32127\n"},
    {"RookDefence", "8/8/8/8/3k4/8/8/R6K b - - 0 1", "Kc5 M15\nKe5 M15\nKc3 M13\nKe3 M13\nKd5 M15\nKc4 M15\nKe4 M15\nKd3 M13\nbest d4c5\nscore -30783\n"},
    {"CaptureLeavesTheTables", "8/8/8/8/8/2k5/3R4/6K1 b - - 0 1", "Kb4 M13\nKxd2  = \nKc4 M13\nKb3 M12\nsearch\nonly c3d2\n"},
    {"DrawIsComputed", "8/8/8/4k3/8/8/3P4/4K3 b - - 0 1", "alles gleich, selbst rechnen...\nKd6  = \n"},
};

class EgdbProbe : public testing::TestWithParam<ProbeCase> {};

TEST_P(EgdbProbe, PrintsTheDatabaseStep) {
  const ProbeCase& c = GetParam();
  RunResult r = run_program(program_path("egdb_probe"), {egdb_dir(), c.fen}, "", "", 30000);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  // The expected text is searched for as one piece, so its lines must follow each other directly;
  // other output may stand before and after.
  EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Positions, EgdbProbe, testing::ValuesIn(probe_cases),
                         [](const testing::TestParamInfo<ProbeCase>& p) { return std::string(p.param.name); });

// Same position as QueenMatesInOne, but checking the end of the output: the mating move, the
// choice and its score.
TEST(EgdbProbeProcess, QueenMateIsPlayed) {
  RunResult r = run_program(program_path("egdb_probe"), {egdb_dir(), "8/8/8/8/8/2K5/7Q/k7 w - - 0 1"}, "");
  EXPECT_NE(r.out.find("Db2# M 1\nDa2+  = \nDh1+ M 3\nbest h2b2\nscore 32639\n"), std::string::npos) << r.out;
}

// A missing directory is no error: the program reports the file, falls back to the search and ends
// with 0. The word best must not appear anywhere, since no database move was chosen.
TEST(EgdbProbeProcess, MissingDirectorySearchesWithoutAsking) {
  RunResult r = run_program(program_path("egdb_probe"), {"/nonexistent/egdb", "8/8/8/8/8/2K5/7Q/k7 w - - 0 1"}, "");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("nicht gefunden, Bitte Volume 1 einlegen\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("search\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("best"), std::string::npos) << r.out;
}

TEST(EgdbProbeProcess, ShortHeaderEndsWithExitCodeOne) {
  TempDir dir;
  // The explicit length 10 is needed because the literal starts with a zero byte; without it the
  // string would be empty.
  dir.write("QQ_Q.G", std::string("\0\0\0\x16\0\0\0\x01\0\0", 10));
  RunResult r = run_program(program_path("egdb_probe"), {dir.path.string(), "8/8/8/8/8/2K5/7Q/k7 w - - 0 1"}, "");
  EXPECT_EQ(r.exit_code, 1) << r.out;
}

// Exit code 2 stands for unusable arguments, apart from the 1 for a broken table: no position, an
// unreadable position, and a directory name of 200 characters. The last is refused for its length,
// as a short name that does not exist still ends with 0.
TEST(EgdbProbeProcess, BadArgumentsAreRefused) {
  EXPECT_EQ(run_program(program_path("egdb_probe"), {egdb_dir()}, "").exit_code, 2);
  EXPECT_EQ(run_program(program_path("egdb_probe"), {egdb_dir(), "not a position"}, "").exit_code, 2);
  EXPECT_EQ(run_program(program_path("egdb_probe"), {std::string(200, 'd'), "8/8/8/8/8/2K5/7Q/k7 w - - 0 1"}, "")
                .exit_code,
            2);
}

}  // namespace
