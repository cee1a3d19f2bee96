// The pawn hash never changes a value: cold, warm and off give the same evaluation.
#include "eval/pawn_hash.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/log_streams.h"
#include "board/board.h"
#include "engine_test_support.h"
#include "eval/eval_vars.h"
#include "eval_test_support.h"

namespace {

class PawnHash : public ::testing::Test {
 protected:
  // Both are global state: a hash left on or a changed fwpawn would alter the evaluations of later
  // tests.
  void TearDown() override {
    free_pawnhash();
    fwpawn = 10;
  }
};

struct HashCase {
  const char* name;
  const char* fen;
  int fwpawn;
  bool stored;  // the entry fits and the second probe hits
};

void PrintTo(const HashCase& c, std::ostream* out) { *out << c.name; }

class PawnHashTransparency : public PawnHash, public ::testing::WithParamInterface<HashCase> {};

// The reference value is taken before the hash is switched on. The cold evaluation then has to
// compute and store, and the warm one has to return the same number from the stored entry.
TEST_P(PawnHashTransparency, ColdWarmAndOffAgree) {
  const HashCase& c = GetParam();
  fwpawn = c.fwpawn;
  eval_setup(c.fen);
  int off = evalu8_value();
  pawn_hash_on();
  eval_setup(c.fen);
  pawn_hash_on();
  int cold = evalu8_value();
  // Read after the cold evaluation, so the difference below counts the warm probe alone.
  long found = phash_found;
  int warm = evalu8_value();
  EXPECT_EQ(cold, off);
  EXPECT_EQ(warm, off);
  // Equal values alone would also come from a hash that never hits; the counter shows whether the
  // entry was really used.
  EXPECT_EQ(phash_found, found + (c.stored ? 1 : 0));
}

// The fwpawn column is 10 except in the last case, where 2000 drives the pawn score out of the
// entry's range. Only there must the second probe miss.
INSTANTIATE_TEST_SUITE_P(
    Positions, PawnHashTransparency,
    ::testing::Values(HashCase{"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 10, true},
                      HashCase{"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 10,
                               true},
                      HashCase{"passed_pawns", "8/1P3pk1/6p1/2p5/2P5/6P1/p4PK1/8 b - - 0 1", 10, true},
                      // Eight pawns each and a White hole on h8: not the blocked position.
                      HashCase{"eight_pawns_hole_on_h8", "4k3/pppppppP/p7/8/8/8/PPPPPPP1/4K3 w - - 0 1", 10, true},
                      // A Black knight and king on a1, the square that marks a filled slot.
                      HashCase{"black_knight_on_a1", "4k3/pp3ppp/8/3p4/3P4/8/PP3PPP/n3K3 w - - 0 1", 10, true},
                      HashCase{"black_king_on_a1_endgame", "8/8/8/3p4/3P4/8/1P3P2/k1R1K3 b - - 0 1", 10, true},
                      // A pawn score beyond the entry's 16 bits is not stored.
                      HashCase{"score_beyond_16_bits", "4k3/8/8/8/8/P1P1P1P1/P1P1P1P1/4K3 w - - 0 1", 2000, false}));

// White is a knight ahead here, yet the value has to be 0 without the hash, on the first probe and
// on the repeat.
TEST_F(PawnHash, BlockedPawnsScoreZeroWhateverElseStands) {
  const char* fen = "r1bqk2r/8/8/pppppppp/PPPPPPPP/8/8/R1BQK1NR w KQkq - 0 1";
  eval_setup(fen);
  EXPECT_EQ(evalu8_value(), 0);
  pawn_hash_on();
  EXPECT_EQ(evalu8_value(), 0);
  EXPECT_EQ(evalu8_value(), 0);
}

// The pawns are identical, so the second evaluation would hit if the side to move played no part
// in the lookup. Three probes give a miss for White, a miss for Black and then a hit for Black.
TEST_F(PawnHash, TheOtherSideToMoveUsesAnotherSlot) {
  eval_setup("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  pawn_hash_on();
  evalu8_value();
  setup_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1");
  evalu8_value();
  EXPECT_EQ(phash_found, 0);
  evalu8_value();
  EXPECT_EQ(phash_found, 1);
  EXPECT_EQ(phash_tried, 3);
}

struct StatsCase {
  long tried, found;
  const char* line;
};
void PrintTo(const StatsCase& c, std::ostream* out) { *out << c.found << " of " << c.tried; }

class PawnHashStats : public PawnHash, public ::testing::WithParamInterface<StatsCase> {};

// The counters are set by hand after the hash is on, and no evaluation may run before the line is
// printed, or it would change them.
TEST_P(PawnHashStats, LineInTheMainLog) {
  eval_setup("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  pawn_hash_on();
  phash_tried = GetParam().tried;
  phash_found = GetParam().found;
  // The log stream is global, so it is swapped for a scratch file and restored before the
  // expectation.
  FILE* saved = logfile;
  logfile = std::tmpfile();
  pawnhash_stats();
  std::rewind(logfile);
  char buf[200] = {};
  size_t n = std::fread(buf, 1, sizeof buf - 1, logfile);
  std::fclose(logfile);
  logfile = saved;
  EXPECT_EQ(std::string(buf, n), GetParam().line);
}

// Zero tries are expected to print as 1 with 0%. For 50 tried and 20 found the share is 20 * 100 /
// 50 = 40%.
INSTANTIATE_TEST_SUITE_P(
    Counts, PawnHashStats,
    ::testing::Values(StatsCase{0, 0, "PAWNHASH Hashsize 4096 eval. tried= 1, eval. found= 0,   0%\n\n"},
                      StatsCase{50, 20, "PAWNHASH Hashsize 4096 eval. tried= 50, eval. found= 20,  40%\n\n"},
                      StatsCase{250, 200, "PAWNHASH Hashsize 4096 eval. tried= 250, eval. found= 200, 100%\n\n"}));

}  // namespace
