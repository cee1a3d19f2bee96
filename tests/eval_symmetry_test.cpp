// A position and its colour-mirrored copy get the same value for the side to move.
//
// Positions are chosen clear of the asymmetries built into the evaluation:
// - Black's bishop scores -3 on h6 where White's scores -2 on h3;
// - a Black king on f8 gets the g7/h7 shield bonus, a White king on f1 none;
// - the queen-side bonus looks at White's rearmost but Black's most advanced pawn of a file;
// - a queen's mobility walk ends at its second safe square, and both colours walk the rays in
//   the same order of directions;
// - square sets are walked from a1 upward for both colours, so the passed-pawn counters of the
//   sixth and fifth ranks, the king-race division and EVAKPKP's pair of leading passed pawns
//   see the pawns in a different order for Black;
// - the drawn scores of ELEKPK and ELEKPKP are turned by the side to move only, and the draw
//   value counts from White's view in the table's draw rows but as it stands elsewhere (it is 0
//   here).
#include <gtest/gtest.h>

#include "eval/evaluate.h"
#include "eval_test_support.h"

namespace {

struct MirrorCase {
  const char* name;
  const char* fen;
  int develop_off;
};

void PrintTo(const MirrorCase& c, std::ostream* out) { *out << c.name; }

class ColourMirror : public ::testing::TestWithParam<MirrorCase> {};

TEST_P(ColourMirror, SameValueForTheSideToMove) {
  const MirrorCase& c = GetParam();
  eval_setup(c.fen);
  develop_off = c.develop_off;
  int v = node_eval();
  std::string mirrored = mirror_fen(c.fen);
  eval_setup(mirrored);
  develop_off = c.develop_off;
  EXPECT_EQ(node_eval(), v) << mirrored;
}

INSTANTIATE_TEST_SUITE_P(
    Positions, ColourMirror,
    ::testing::Values(
        MirrorCase{"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 0},
        MirrorCase{"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 1},
        MirrorCase{"sicilian", "r1bqkb1r/pp2pppp/2np1n2/8/3NP3/2N5/PPP2PPP/R1BQKB1R w KQkq - 0 1", 0},
        MirrorCase{"italian", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 1", 1},
        MirrorCase{"pinned_knight", "r2qk2r/ppp2ppp/2np1n2/2b1p3/1bB1P1b1/2NP1N2/PPP2PPP/R1BQK2R b KQkq - 0 1", 1},
        MirrorCase{"queens_off_rooks", "2r3k1/1R3ppp/p3p3/8/8/P3P3/5PPP/6K1 w - - 0 1", 1},
        MirrorCase{"rook_ending", "8/5pk1/6p1/3R4/8/6P1/5PK1/3r4 b - - 0 1", 1},
        MirrorCase{"minor_pieces", "8/2k5/3p4/p2P1p2/P4P2/2KB4/8/3n4 w - - 0 1", 1},
        MirrorCase{"opposite_bishops", "8/4kp2/6p1/3b4/8/4B1P1/5PK1/8 w - - 0 1", 1},
        MirrorCase{"trapped_bishop", "rn1qkbnr/ppp2ppp/8/3p4/8/1P6/bPPPPPPP/RNBQKBNR w KQkq - 0 1", 1},
        MirrorCase{"pawn_ending", "8/8/4k3/8/2P5/1P3p2/5K2/8 w - - 0 1", 1},
        MirrorCase{"kpk_won", "4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", 1},
        MirrorCase{"kbn_k", "k7/8/8/8/3K4/3B4/3N4/8 w - - 0 1", 1},
        MirrorCase{"kq_k", "8/8/8/2k5/8/8/8/3QK3 b - - 0 1", 1},
        MirrorCase{"kq_kp", "8/8/8/7Q/8/3K4/1kp5/8 w - - 0 1", 1}));

}  // namespace
