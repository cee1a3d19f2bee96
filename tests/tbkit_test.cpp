// The tablebase kit against the real three-men tables.
#include "tables/tbkit.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

const std::string tables = "/usr/share/gaviotatb/gtb4";

// Probes a FEN as the engine's probe does: counters and square lists, the table, the side,
// the index routine. Returns the kit's score, or -99999 when there is no table for it.
int probe_fen(const std::string& fen) {
  int lists[2][16] = {};
  int counts[10] = {};
  const char* kinds = "pnbrq";
  int rank = 7, file = 0;
  size_t i = 0;
  for (; i < fen.size() && fen[i] != ' '; i++) {
    char c = fen[i];
    if (c == '/') rank--, file = 0;
    else if (std::isdigit(static_cast<unsigned char>(c))) file += c - '0';
    else {
      int side = std::islower(static_cast<unsigned char>(c)) ? 1 : 0;
      char k = char(std::tolower(static_cast<unsigned char>(c)));
      int sq = rank * 8 + file++;
      if (k == 'k') lists[side][15] = sq;
      else {
        int kind = int(std::strchr(kinds, k) - kinds);
        lists[side][kind * 3 + counts[side * 5 + kind]++] = sq;
      }
    }
  }
  int stm = fen[i + 1] == 'w' ? 0 : 1;
  int ep = 127;
  size_t eppos = fen.find(' ', fen.find(' ', i + 1) + 1) + 1;
  if (fen[eppos] != '-') ep = (fen[eppos] - 'a') + 8 * (fen[eppos + 1] - '1');

  int id = tb_find_table(counts);
  if (id == 0) return -99999;
  int side = stm, invert = 0;
  const int* first = lists[0];
  const int* second = lists[1];
  if (id < 0) {
    id = -id;
    side = 1 - stm;
    std::swap(first, second);
    invert = 1;
  }
  if (!tb_registered(id, side)) return -99999;
  TB_INDEX_FN index = tb_index_fn(id, side);
  if (!index) return -99999;
  return tb_probe(id, side, index(first, second, ep, invert));
}

class TbKit : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(tables)) GTEST_SKIP() << "no tables in " << tables;
    ASSERT_EQ(tb_register(tables.c_str()), 3);
  }
};

struct ProbeCase {
  const char* fen;
  int expected;
};
void PrintTo(const ProbeCase& c, std::ostream* out) { *out << c.fen; }

class TbKitProbe : public TbKit, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(TbKitProbe, GivesTheScore) { EXPECT_EQ(probe_fen(GetParam().fen), GetParam().expected) << GetParam().fen; }

INSTANTIATE_TEST_SUITE_P(
    ThreeMen, TbKitProbe,
    ::testing::Values(
        ProbeCase{"8/8/8/8/8/2K5/7Q/k7 w - - 0 1", 32766},    // KQ-K, mate in 1
        ProbeCase{"8/8/8/8/8/2K5/1Q6/k7 b - - 0 1", -32766},  // mated now
        ProbeCase{"k7/8/1K6/8/8/8/8/7R w - - 0 1", 32766},    // KR-K, Rh8 mates
        ProbeCase{"R1k5/8/2K5/8/8/8/8/8 b - - 0 1", -32766},  // KR-K, mated now
        ProbeCase{"k7/2P5/1K6/8/8/8/8/8 w - - 0 1", 32766},   // KP-K, c8=Q mates
        ProbeCase{"k7/8/K7/P7/8/8/8/8 w - - 0 1", 0},         // rook pawn, king in the corner: draw
        // Colours exchanged: the table is found the other way round and the score stays the mover's.
        ProbeCase{"8/8/8/8/8/1k6/2p5/K7 b - - 0 1", 32766},   // KP-K for Black, c1=Q mates
        ProbeCase{"7K/6q1/5k2/8/8/8/8/8 w - - 0 1", -32766},  // Black's queen has mated
        ProbeCase{"K7/8/k7/8/8/8/8/8 w - - 0 1", -99999}));   // K-K has no table

TEST_F(TbKit, LongWinsCountTheirMoves) {
  // KR-K with the lone king in the centre takes more than ten moves, for either colour.
  int win = probe_fen("8/8/8/8/3k4/8/8/R6K w - - 0 1");
  EXPECT_GT(win, 32641);
  EXPECT_LT(win, 32757);
  EXPECT_EQ(probe_fen("r6k/8/8/3K4/8/8/8/8 b - - 0 1"), win);
  // The defender to move sees the loss from its side.
  int loss = probe_fen("8/8/8/8/3k4/8/8/R6K b - - 0 1");
  EXPECT_LT(loss, -32640 + 1);
  EXPECT_GT(loss, -32757);
}

TEST_F(TbKit, EmptyOrMissingDirectoryRegistersNothing) {
  auto empty = std::filesystem::temp_directory_path() / "mirkol-empty-tb";
  std::filesystem::create_directories(empty);
  EXPECT_EQ(tb_register(empty.c_str()), 0);
  EXPECT_EQ(probe_fen("8/8/8/8/8/2K5/7Q/k7 w - - 0 1"), -99999);
  EXPECT_EQ(tb_register("/nonexistent/tables"), 0);
  EXPECT_EQ(tb_register(""), 0);
  std::filesystem::remove(empty);
  // A list with a missing directory first still finds the tables.
  EXPECT_EQ(tb_register(("/nonexistent," + tables).c_str()), 3);
  EXPECT_EQ(probe_fen("8/8/8/8/8/2K5/7Q/k7 w - - 0 1"), 32766);
}

TEST_F(TbKit, RegisteringTwiceKeepsWorking) {
  EXPECT_EQ(tb_register(tables.c_str()), 3);
  EXPECT_EQ(probe_fen("k7/2P5/1K6/8/8/8/8/8 w - - 0 1"), 32766);
  EXPECT_GT(tb_compression_bytes(), 0);
}

TEST_F(TbKit, RefusesWhatNoTableHolds) {
  int five_queens[10] = {0, 0, 0, 0, 4, 0, 0, 0, 0, 0};
  EXPECT_EQ(tb_find_table(five_queens), 0);
  int negative[10] = {-1, 0, 0, 0, 1, 0, 0, 0, 0, 0};
  EXPECT_EQ(tb_find_table(negative), 0);
  EXPECT_EQ(tb_registered(0, 0), 0);
  EXPECT_EQ(tb_index_fn(-5, 0), nullptr);
  int kqk[10] = {0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
  int id = tb_find_table(kqk);
  ASSERT_GT(id, 0);
  // Two men on one square is no position.
  EXPECT_EQ(tb_probe(id, 0, 0), TB_NO_VALUE);
}

}  // namespace
