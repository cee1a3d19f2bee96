// Perft: the generators and make against the published move-path counts, with the
// search board checked against a fresh set-up after every make and unmake.
#include <gtest/gtest.h>

#include "engine_test_support.h"
#include "process_driver.h"
#include "perft_count.h"

namespace {

// The marker for "not pinned" differs by field because nodes is unsigned and no tree here has zero
// nodes, while zero is a real expectation for the others: the start position pins 0 castles and 0
// promotions at depth 5.
struct PerftCase {
  const char* name;
  const char* fen;
  int depth;
  uint64_t nodes;                                            // 0: not pinned
  int64_t captures, en_passant, castles, promotions, checks;  // -1: not pinned
};
// GoogleTest finds this overload through the type's namespace and shows the text for a failing
// parameter instead of its raw bytes.
void PrintTo(const PerftCase& c, std::ostream* out) { *out << c.name << " depth " << c.depth; }

class Perft : public ::testing::TestWithParam<PerftCase> {};

// A row with nothing pinned still tests something, since perft must leave failure empty. That
// check is an ASSERT, so a broken board ends the case before its counts are compared.
TEST_P(Perft, CountsMatchAndTheBoardStaysConsistent) {
  const PerftCase& c = GetParam();
  setup_fen(c.fen);
  std::string failure;
  PERFT_COUNTS n = perft(c.depth, PERFT_CHECKS{true, true}, failure);
  ASSERT_EQ(failure, "");
  if (c.nodes) {
    EXPECT_EQ(n.nodes, c.nodes);
  }
  if (c.captures >= 0) {
    // The guard has already ruled out -1, so the cast only gives both sides the same signed type.
    EXPECT_EQ(int64_t(n.captures), c.captures);
  }
  if (c.en_passant >= 0) {
    EXPECT_EQ(int64_t(n.en_passant), c.en_passant);
  }
  if (c.castles >= 0) {
    EXPECT_EQ(int64_t(n.castles), c.castles);
  }
  if (c.promotions >= 0) {
    EXPECT_EQ(int64_t(n.promotions), c.promotions);
  }
  if (c.checks >= 0) {
    EXPECT_EQ(int64_t(n.checks), c.checks);
  }
}

// The name of each row becomes part of the test's name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Published, Perft,
    ::testing::Values(
        PerftCase{"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5, 4865609, 82719, 258, 0, 0,
                  27351},
        PerftCase{"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 4, 4085603,
                  757163, 1929, 128013, 15172, 25523},
        PerftCase{"rook_endgame", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 5, 674624, 52051, 1165, 0, 0, 52950},
        PerftCase{"promotions", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333, 131393,
                  0, 7795, 60032, 15492},
        PerftCase{"discovered", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487, -1, -1, -1,
                  -1, -1},
        // Small trees for the consistency checks: en passant out of check, a pinned en passant.
        PerftCase{"ep_evasion", "8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1", 5, 0, -1, -1, -1, -1, -1},
        PerftCase{"ep_pin", "8/8/8/K2Pp2r/8/8/8/7k w - e6 0 1", 5, 0, -1, -1, -1, -1, -1}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Two plies from this position give 48 root moves, and the counts below them must add up to the
// 2039 nodes of the whole tree.
TEST(PerftTool, DivideSumsToTheTotal) {
  setup_fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  static PERFT_DIVIDE moves[400];
  int n = perft_divide(2, moves, 400);
  EXPECT_EQ(n, 48);
  uint64_t total = 0;
  for (int i = 0; i < n; i++) total += moves[i].nodes;
  EXPECT_EQ(total, 2039u);
}

// The program: --divide before the depth, after it, or after the position lists the root
// moves of the same position.
struct DivideCase {
  const char* name;
  std::vector<std::string> args;
  // Move lines expected before the total; 0 when the arguments hold no --divide.
  size_t moves;
  // Ends with the newline so that the number must end there too: "nodes 400\n" does not match
  // "nodes 4001".
  const char* total;
};
void PrintTo(const DivideCase& c, std::ostream* out) { *out << c.name; }

class PerftCommand : public ::testing::TestWithParam<DivideCase> {};

TEST_P(PerftCommand, DivideStandsAnywhere) {
  const DivideCase& c = GetParam();
  RunResult r = run_program(program_path("perft"), c.args, "");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  size_t lines = 0;
  // Each find starts one past the previous newline; without the at++ it would find the same one
  // for ever.
  for (size_t at = 0; (at = r.out.find('\n', at)) != std::string::npos; at++) lines++;
  // The extra line is the total: 20 root moves make 21 lines, and a run without --divide makes 1.
  EXPECT_EQ(lines, c.moves + 1) << r.out;
  EXPECT_NE(r.out.find(c.total), std::string::npos) << r.out;
}

// Passed once as a single argument and once split into its six fields, which must give the same 48
// moves and 2039 nodes.
const char KIWIPETE[] = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
INSTANTIATE_TEST_SUITE_P(
    Cases, PerftCommand,
    ::testing::Values(DivideCase{"First", {"--divide", "2"}, 20, "nodes 400\n"},
                      DivideCase{"AfterTheDepth", {"2", "--divide"}, 20, "nodes 400\n"},
                      DivideCase{"AfterThePosition", {"2", KIWIPETE, "--divide"}, 48, "nodes 2039\n"},
                      DivideCase{"PositionInWords", {"2", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R", "w",
                                                     "KQkq", "-", "0", "1", "--divide"}, 48, "nodes 2039\n"},
                      DivideCase{"NoDivide", {"2", KIWIPETE}, 0, "nodes 2039\n"}),
    [](const ::testing::TestParamInfo<DivideCase>& p) { return std::string(p.param.name); });

}  // namespace
