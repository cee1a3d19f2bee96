// The five-men bitbases on disk: fixture files written sparse by an encoder of the test's own,
// the normalisation to a file and record, the verdicts, bad files, and the tree's bitbase step.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "board/board.h"
#include "board/search_data.h"
#include "engine_test_support.h"
#include "eval/evaluate.h"
#include "eval/evaluator_call.h"
#include "process_driver.h"
#include "search/hash_table.h"
#include "search/node_tables.h"
#include "table_support.h"
#include "tables/bitbase_probe.h"
#include "tables/tb_probe.h"

namespace {

int sq(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

// Writes bitbase files as the search reads them: records of 8 bytes, squares 0-31 in the low
// half, each half little-endian; KPPKP bytes of five base-3 digits.
struct BitbaseEncoder {
  std::filesystem::path dir;

  void create(const std::string& name, long size) const {
    int fd = open((dir / name).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, size), 0);
    close(fd);
  }
  void put_byte(const std::string& name, long offset, unsigned char byte) const {
    int fd = open((dir / name).c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, &byte, 1, offset), 1);
    close(fd);
  }
  // KRPKR, KQPKQ: White king w, Black king b, White piece r; the Black piece on s loses.
  void set_lost(const std::string& name, int w, int b, int r, int s) const {
    put_byte(name, 8L * ((w * 64L + b) * 64 + r) + s / 8, static_cast<unsigned char>(1u << (s % 8)));
  }
  // KPPKP: pawns p1 < p2, their king K, the other king k, the single pawn q.
  void set_digit(const std::string& name, int p1, int p2, int K, int k, int q, int digit) const {
    static const int weight[5] = {81, 27, 9, 3, 1};
    long offset = ((long(p2 - p1 - 1) * 64 + K) * 64 + k) * 10 + (q - 8) / 5;
    put_byte(name, offset, static_cast<unsigned char>(digit * weight[(q - 8) % 5]));
  }
};

class Bitbases : public ::testing::Test {
 protected:
  void SetUp() override {
    tables_init(1024);
    enc_.dir = dir_.path;
    std::snprintf(bbpath, sizeof bbpath, "%s/", dir_.path.c_str());
    reset_bitbase_streams();
    n_ktbkt = n_kdbkd = n_kppkp = 1;
    bb5_ok = bbp_ok = 1;
    bbsearch = bbsearch1 = bbpsearch = bbpsearch1 = 0;
    bb_probes = bb2_probes = bb_success = 0;
    tb_use = 0;
    // The pawn on b5 (or g5, mirrored): one lost record each for a free and a blocked front.
    enc_.create("ktbktb5.bit", BB5_FILE_BYTES);
    enc_.set_lost("ktbktb5.bit", sq("d1"), sq("d8"), sq("a1"), sq("h8"));
    enc_.set_lost("ktbktb5.bit", sq("d1"), sq("b6"), sq("a1"), sq("h8"));
    enc_.create("kdbkdb5.bit", BB5_FILE_BYTES);
    enc_.create("kppkpc2.bit", (55 - sq("c2")) * KPPKP_BLOCK_BYTES);
  }
  void TearDown() override {
    reset_bitbase_streams();
    bb5_ok = bbp_ok = 0;
    bbsearch = bbsearch1 = bbpsearch = bbpsearch1 = 0;
  }
  TempDir dir_;
  BitbaseEncoder enc_;
};

struct Verdict {
  const char* name;
  const char* fen;
  int queen;
  int result;
  int value;
};
void PrintTo(const Verdict& c, std::ostream* out) { *out << c.name; }

class Eval5bits : public Bitbases, public ::testing::WithParamInterface<Verdict> {};

TEST_P(Eval5bits, GivesTheVerdict) {
  const Verdict& c = GetParam();
  setup_any(c.fen);
  int v = 12345;
  EXPECT_EQ(eval5bits(c.queen, &v), c.result);
  EXPECT_EQ(v, c.result == 0 ? c.value : 12345);
  EXPECT_EQ(bb_probes, 1);
  EXPECT_EQ(bb_success, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, Eval5bits,
    ::testing::Values(
        // White's pawn on g5 is read from the b5 file, every man mirrored by file.
        Verdict{"lost_through_the_file_mirror", "r3k3/8/8/6P1/8/8/8/4K2R b - - 0 1", 0, 0, -(576 + 32 + 1)},
        // The same position with ranks mirrored and colours exchanged, White to move.
        Verdict{"lost_colours_exchanged", "4k2r/8/8/8/6p1/8/8/R3K3 w - - 0 1", 0, 0, -(576 + 32 + 1)},
        Verdict{"lost_front_square_taken", "r7/8/6k1/6P1/8/8/8/4K2R b - - 0 1", 0, 0, -(576 + 32)},
        // Records that say nothing: the rank of the pawn, or no verdict where the record is blind.
        Verdict{"not_lost", "3k4/8/8/1P6/8/7R/r7/3K4 b - - 0 1", 0, 0, -4},
        Verdict{"not_lost_queens", "3k4/8/8/1P6/8/7Q/q7/3K4 b - - 0 1", 1, 0, -4},
        Verdict{"not_lost_colours_exchanged", "3k4/R7/8/8/1p6/8/7r/4K3 w - - 0 1", 0, 0, -4},
        Verdict{"rook_attacked", "3k4/8/8/1P6/8/r6R/8/3K4 b - - 0 1", 0, 1, 0},
        Verdict{"rook_beside_king_black_to_move", "3k4/8/8/1P6/8/8/r7/3K3R b - - 0 1", 0, 1, 0},
        Verdict{"rook_beside_king_white_to_move", "3k3r/R7/8/8/1p6/8/8/3K4 w - - 0 1", 0, 1, 0},
        Verdict{"queen_on_the_king_black_to_move", "3k4/8/8/1P6/8/8/8/q2K3Q b - - 0 1", 1, 1, 0},
        Verdict{"queen_on_the_king_white_to_move", "q2k4/8/8/8/1p6/8/7Q/3K4 w - - 0 1", 1, 1, 0},
        Verdict{"edge_king_two_away", "8/8/8/1P6/7R/3k4/r7/3K4 b - - 0 1", 0, 1, 0}),
    [](const ::testing::TestParamInfo<Verdict>& i) { return std::string(i.param.name); });

TEST_F(Bitbases, LostWithTheEvaluationInsteadOfAFixedScore) {
  setup_any("r3k3/8/8/6P1/8/8/8/4K2R b - - 0 1");
  EVALU8();
  int expected = value_slot();
  bbsearch1 = 1;
  int v = 0;
  ASSERT_EQ(eval5bits(0, &v), 0);
  EXPECT_EQ(v, expected);
}

struct KppkpCase {
  const char* name;
  const char* fen;
  const char* p1;  // the normalised men: White's pawns and king, Black's king and pawn
  const char* p2;
  const char* K;
  const char* k;
  const char* q;
  int byte;        // -1: the digit below
  int digit;
  int value;
};
void PrintTo(const KppkpCase& c, std::ostream* out) { *out << c.name; }

class Evalkppkp : public Bitbases, public ::testing::WithParamInterface<KppkpCase> {};

TEST_P(Evalkppkp, ReadsTheDigitOfThePawn) {
  const KppkpCase& c = GetParam();
  int p1 = sq(c.p1), p2 = sq(c.p2), q = sq(c.q);
  if (c.byte >= 0) {
    long offset = ((long(p2 - p1 - 1) * 64 + sq(c.K)) * 64 + sq(c.k)) * 10 + (q - 8) / 5;
    enc_.put_byte("kppkpc2.bit", offset, static_cast<unsigned char>(c.byte));
  } else {
    enc_.set_digit("kppkpc2.bit", p1, p2, sq(c.K), sq(c.k), q, c.digit);
  }
  setup_any(c.fen);
  int v = 12345;
  ASSERT_EQ(evalkppkp(&v), 0);
  EXPECT_EQ(v, c.value);
  EXPECT_EQ(bb2_probes, 1);
}

// Pawns c2 and c4: block 15 of the c2 file. The pawn on a2 has the first byte's highest digit,
// the one on h7 the tenth byte's third.
INSTANTIATE_TEST_SUITE_P(
    Digits, Evalkppkp,
    ::testing::Values(
        KppkpCase{"a2_draw", "4k3/8/8/8/2P5/8/p1P5/4K3 b - - 0 1", "c2", "c4", "e1", "e8", "a2", -1, 0, -(36 / 16)},
        KppkpCase{"a2_lost", "4k3/8/8/8/2P5/8/p1P5/4K3 b - - 0 1", "c2", "c4", "e1", "e8", "a2", -1, 1,
                  (-288 - 36 / 8) * 2},
        KppkpCase{"a2_won", "4k3/8/8/8/2P5/8/p1P5/4K3 b - - 0 1", "c2", "c4", "e1", "e8", "a2", -1, 2, 576 + 2 * 1},
        KppkpCase{"h7_draw", "4k3/7p/8/8/2P5/8/2P5/4K3 b - - 0 1", "c2", "c4", "e1", "e8", "h7", -1, 0, -(36 / 16)},
        KppkpCase{"h7_lost", "4k3/7p/8/8/2P5/8/2P5/4K3 b - - 0 1", "c2", "c4", "e1", "e8", "h7", -1, 1,
                  (-288 - 36 / 8) * 2},
        KppkpCase{"h7_won", "4k3/7p/8/8/2P5/8/2P5/4K3 b - - 0 1", "c2", "c4", "e1", "e8", "h7", -1, 2, 576 + 2 * 6},
        KppkpCase{"h7_won_colours_exchanged", "4k3/2p5/8/2p5/8/8/7P/4K3 w - - 0 1", "c2", "c4", "e1", "e8", "h7", -1, 2,
                  576 + 2 * 6},
        // The f-file pawns are read from the c file, mirrored.
        KppkpCase{"h7_won_mirrored", "3k4/p7/8/8/5P2/8/5P2/3K4 b - - 0 1", "c2", "c4", "e1", "e8", "h7", -1, 2,
                  576 + 2 * 6},
        // 255 is not a base-3 byte: its digits are taken mod 3 (255 / 81 = 3: a draw).
        KppkpCase{"a2_byte_255", "4k3/8/8/8/2P5/8/p1P5/4K3 b - - 0 1", "c2", "c4", "e1", "e8", "a2", 255, 0,
                  -(36 / 16)}),
    [](const ::testing::TestParamInfo<KppkpCase>& i) { return std::string(i.param.name); });

TEST_F(Bitbases, MissingFileAnswersMinusOneAndIsLoggedOnce) {
  LogCapture log;
  setup_any("r3k3/8/8/8/1P6/8/8/4K2R b - - 0 1");  // b4: no file
  int v = 7;
  EXPECT_EQ(eval5bits(0, &v), -1);
  EXPECT_EQ(eval5bits(0, &v), -1);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(log.count("eval5bits: ERROR can't open "), 1) << log.text();
  EXPECT_EQ(log.count("ktbktb4.bit"), 1);
  // Queens open the other family, which has no b4 file either.
  setup_any("q3k3/8/8/8/1P6/8/8/4K2Q b - - 0 1");
  EXPECT_EQ(eval5bits(1, &v), -1);
  EXPECT_EQ(log.count("kdbkdb4.bit"), 1);
}

struct BadFile {
  const char* name;
  const char* file;
  long size;       // -1: a directory of that name
  const char* fen;
  int kppkp;
  const char* log;
};
void PrintTo(const BadFile& c, std::ostream* out) { *out << c.name; }

class BitbaseBadFile : public Bitbases, public ::testing::WithParamInterface<BadFile> {};

TEST_P(BitbaseBadFile, IsRefusedAtItsFirstOpen) {
  const BadFile& c = GetParam();
  std::filesystem::remove(dir_.path / c.file);
  if (c.size < 0) std::filesystem::create_directory(dir_.path / c.file);
  else enc_.create(c.file, c.size);
  LogCapture log;
  setup_any(c.fen);
  int v = 7;
  for (int i = 0; i < 2; i++) EXPECT_EQ(c.kppkp ? evalkppkp(&v) : eval5bits(0, &v), -1);
  EXPECT_EQ(v, 7);
  EXPECT_EQ(log.count(c.log), 1) << log.text();
}

INSTANTIATE_TEST_SUITE_P(
    Files, BitbaseBadFile,
    ::testing::Values(
        BadFile{"one_byte_short", "ktbktb5.bit", BB5_FILE_BYTES - 1, "r3k3/8/8/6P1/8/8/8/4K2R b - - 0 1", 0,
                "eval5bits: ERROR wrong size "},
        BadFile{"one_byte_long", "ktbktb5.bit", BB5_FILE_BYTES + 1, "r3k3/8/8/6P1/8/8/8/4K2R b - - 0 1", 0,
                "eval5bits: ERROR wrong size "},
        BadFile{"kppkp_short", "kppkpc2.bit", (55 - 10) * KPPKP_BLOCK_BYTES - 1, "4k3/8/8/8/2P5/8/p1P5/4K3 b - - 0 1", 1,
                "evalkppkp: ERROR wrong size "},
        BadFile{"directory", "ktbktb5.bit", -1, "r3k3/8/8/6P1/8/8/8/4K2R b - - 0 1", 0, "eval5bits: ERROR can't open "}),
    [](const ::testing::TestParamInfo<BadFile>& i) { return std::string(i.param.name); });

TEST_F(Bitbases, FileTruncatedAfterTheOpenAnswersMinusOne) {
  LogCapture log;
  setup_any("r3k3/8/8/6P1/8/8/8/4K2R b - - 0 1");
  int v = 0;
  ASSERT_EQ(eval5bits(0, &v), 0);
  std::filesystem::resize_file(dir_.path / "ktbktb5.bit", 64);
  setup_any("r7/8/6k1/6P1/8/8/8/4K2R b - - 0 1");  // a record far from the first
  EXPECT_EQ(eval5bits(0, &v), -1);
  EXPECT_EQ(log.count("Fehler fread 0"), 1) << log.text();
}

// A KPPKP file needs only the blocks its lower pawn reaches; more is no error.
TEST_F(Bitbases, KppkpFileOfTheFormulasReach) {
  enc_.create("kppkpc2.bit", (55 - 10) * KPPKP_BLOCK_BYTES + 1000);
  setup_any("4k3/8/8/8/2P5/8/p1P5/4K3 b - - 0 1");
  int v = 0;
  EXPECT_EQ(evalkppkp(&v), 0);
}

struct NodeCase {
  const char* name;
  const char* fen;
  int flags[4];  // bbsearch, bbsearch1, bbpsearch, bbpsearch1
  int depth_in;
  int kppkp_digit;  // digit of the a2 pawn's KPPKP record
  int finished;
  int depth_out;
  int bestv;        // -99999: untouched
};
void PrintTo(const NodeCase& c, std::ostream* out) { *out << c.name; }

class BitbaseNode : public Bitbases, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(BitbaseNode, StepOfTheTree) {
  const NodeCase& c = GetParam();
  enc_.set_digit("kppkpc2.bit", sq("c2"), sq("c4"), sq("e1"), sq("e8"), sq("a2"), c.kppkp_digit);
  setup_any(c.fen);
  bbsearch = c.flags[0], bbsearch1 = c.flags[1], bbpsearch = c.flags[2], bbpsearch1 = c.flags[3];
  node->depth = int8_t(c.depth_in);
  bestv[0] = -99999;
  EXPECT_EQ(probe_node_tables(), c.finished);
  EXPECT_EQ(node->depth, c.depth_out);
  EXPECT_EQ(bestv[0], c.bestv);
}

INSTANTIATE_TEST_SUITE_P(
    Nodes, BitbaseNode,
    ::testing::Values(
        NodeCase{"pawn_side_to_move_leaves_the_horizon", "r3k3/8/8/6P1/8/8/8/4K2R w - - 0 1", {1, 0, 0, 0}, 0, 0, 0, 1,
                 -99999},
        NodeCase{"pawn_side_to_move_deeper", "r3k3/8/8/6P1/8/8/8/4K2R w - - 0 1", {1, 0, 0, 0}, 3, 0, 0, 3, -99999},
        // The opponent's pawn: the verdict is a bound, searched on from the horizon.
        NodeCase{"lost_opponents_pawn", "r3k3/8/8/6P1/8/8/8/4K2R b - - 0 1", {1, 0, 0, 0}, 5, 0, 0, 0, -609},
        // The engine's pawn: a verdict above -128 ends the node.
        NodeCase{"not_lost_engines_pawn", "3k4/8/8/1P6/8/7R/r7/3K4 b - - 0 1", {1, 1, 0, 0}, 2, 0, 1, 48, -4},
        NodeCase{"engines_pawn_far_from_the_horizon", "3k4/8/8/1P6/8/7R/r7/3K4 b - - 0 1", {1, 1, 0, 0}, 3, 0, 0, 3,
                 -99999},
        NodeCase{"no_verdict_gives_the_balance", "3k4/8/8/1P6/8/r6R/8/3K4 b - - 0 1", {1, 0, 0, 0}, 4, 0, 0, 0, -1},
        NodeCase{"kppkp_en_passant_searches_deeper", "4k3/8/8/8/2pP4/8/2P5/4K3 b - d3 0 1", {1, 0, 0, 0}, 1, 0, 0, 3,
                 -99999},
        NodeCase{"kppkp_two_pawns_to_move", "4k3/8/8/8/2P5/8/p1P5/4K3 w - - 0 1", {1, 0, 0, 0}, 0, 0, 0, 1, -99999},
        NodeCase{"kppkp_verdict_ends_the_node", "4k3/8/8/8/2P5/8/p1P5/4K3 b - - 0 1", {1, 0, 0, 0}, 4, 2, 1, 48, 578},
        NodeCase{"kppkp_verdict_as_a_bound", "4k3/8/8/8/2P5/8/p1P5/4K3 b - - 0 1", {1, 0, 1, 0}, 4, 2, 0, 4, 578}),
    [](const ::testing::TestParamInfo<NodeCase>& i) { return std::string(i.param.name); });

// Near the root the bitbases wait for the root flags.
TEST_F(Bitbases, NoProbeAtTheFirstPliesWithoutTheRootFlags) {
  setup_any("r3k3/8/8/6P1/8/8/8/4K2R b - - 0 1");
  node->depth = 4;
  EXPECT_EQ(probe_node_tables(), 0);
  EXPECT_EQ(bb_probes, 0);
  bb5_ok = 0;
  bbsearch = 1;
  EXPECT_EQ(probe_node_tables(), 0);
  EXPECT_EQ(bb_probes, 0);
}

// The search takes the verdicts below the root and stores them with depth 48.
TEST_F(Bitbases, DecideInTheSearch) {
  const char* fen = "8/3k4/r7/6P1/8/8/8/4K2R w - - 0 1";
  bb5_ok = 0;
  setup_any(fen);
  search_to(4);
  EXPECT_LT(bestv[0], 576);
  // Every position of the g5 (b5) file lost for Black.
  std::string all_lost(BB5_FILE_BYTES, '\xff');
  {
    FILE* f = std::fopen((dir_.path / "ktbktb5.bit").c_str(), "wb");
    ASSERT_TRUE(f);
    ASSERT_EQ(std::fwrite(all_lost.data(), 1, all_lost.size(), f), all_lost.size());
    std::fclose(f);
  }
  bb5_ok = 1;
  setup_any(fen);
  search_to(4);
  EXPECT_GT(bb_success, 0);
  EXPECT_GE(bestv[0], 576);
  long stored = 0;
  for (uint32_t i = 0; i < hash_entries() / 2; i++) stored += hash_dark[i].depth == 48;
  EXPECT_GT(stored, 0);
}

// A bitbase of the wrong size changes nothing in the search.
TEST_F(Bitbases, WrongSizedFileLeavesTheSearchAsWithout) {
  enc_.create("ktbktb5.bit", BB5_FILE_BYTES - 1);
  const char* fen = "r3k3/8/8/6P1/8/8/8/4K2R w - - 0 1";
  setup_any(fen);
  std::string with = search_to(5);
  int with_value = bestv[0];
  EXPECT_GT(bb_probes, 0);
  EXPECT_EQ(bb_success, 0);
  bb5_ok = 0;
  setup_any(fen);
  EXPECT_EQ(search_to(5), with);
  EXPECT_EQ(bestv[0], with_value);
}

}  // namespace
