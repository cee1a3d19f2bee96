// EVALU8's order of terms and the terms themselves: clock scaling, lazy exit, pawn structure,
// passed pawns, opposite bishops, pins, immobile pieces and the king's distress term.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "base/game_record.h"
#include "board/board.h"
#include "board/material.h"
#include "eval/endgame_eval.h"
#include "eval/eval_state.h"
#include "eval/eval_vars.h"
#include "eval/evaluate.h"
#include "eval_test_support.h"

namespace {

const char* const middlegame = "r1bq1rk1/pp3ppp/2n2n2/3p4/1b1P4/2N1PN2/PP3PPP/R2QKB1R w KQ - 0 1";

// divisor is what the value of a fresh clock is divided by, in whole numbers, when the clock
// stands at clock plies.
struct ClockCase {
  int clock, divisor;
};
void PrintTo(const ClockCase& c, std::ostream* out) { *out << "clock " << c.clock; }

class HalfMoveClock : public ::testing::TestWithParam<ClockCase> {};

TEST_P(HalfMoveClock, ShrinksTheValueAfterFortyPlies) {
  eval_setup("4k3/8/8/3r4/8/8/3Q4/4K3 w - - 0 1");
  int fresh = evalu8_value();
  // A large value keeps the divisors apart; a value near 0 would give the same quotient for
  // several of them.
  ASSERT_GT(fresh, 300);
  // Written straight into the current game record, so the clock is the only thing that differs
  // between the two evaluations.
  locations[zugnr].halfmove = uint8_t(GetParam().clock);
  EXPECT_EQ(evalu8_value(), fresh / GetParam().divisor);
}

// At 40 the value is still whole. The cases above it fit clock / 20 in whole numbers: 41 gives 2,
// 60 gives 3 and 100 gives 5.
INSTANTIATE_TEST_SUITE_P(Clocks, HalfMoveClock,
                         ::testing::Values(ClockCase{40, 1}, ClockCase{41, 2}, ClockCase{60, 3}, ClockCase{100, 5}));

TEST(LazyExit, BelowAlphaTheEstimateStandsWithoutTheLateTerms) {
  eval_setup(middlegame);
  // An alpha this high is out of reach of the estimate plus lazwin, which forces the early exit.
  alpha[0] = 32000;
  long lazy = lazy_count;
  int v = evalu8_value();
  EXPECT_EQ(lazy_count, lazy + 1);
  // T_king and pwn are kept in 128ths and are scaled down together, while MbVal and T_value are
  // already in whole units.
  EXPECT_EQ(v, (T_king + pwn) / 128 + node->MbVal + T_value);
  EXPECT_EQ(T_rook, 0);
  EXPECT_EQ(T_mobli, 0);
  EXPECT_EQ(T_mobla, 0);
}

// The estimate v is lazy exactly when v + lazwin < alpha or v > beta + lazwin.
TEST(LazyExit, WindowEdges) {
  eval_setup(middlegame);
  alpha[0] = 32000;
  // With alpha at 32000 the call returns the bare estimate. The four windows below are built
  // around it, two exactly on the edge and two one point beyond.
  int v = evalu8_value();
  struct Edge {
    int alpha, beta;
    bool lazy;
  } edges[] = {{v + lazwin, 32767, false},
               {v + lazwin + 1, 32767, true},
               {-32767, v - lazwin, false},
               {-32767, v - lazwin - 1, true}};
  for (const Edge& e : edges) {
    alpha[0] = e.alpha;
    beta[0] = e.beta;
    // The test watches the counter and not the value, because a full evaluation might happen to
    // return the same number as the estimate.
    long lazy = lazy_count;
    evalu8_value();
    EXPECT_EQ(lazy_count - lazy, e.lazy ? 1 : 0) << e.alpha << " " << e.beta;
  }
}

struct TrapCase {
  const char* name;
  const char* fen;
  int trapped;  // T_value before the late terms, White's view
};

void PrintTo(const TrapCase& c, std::ostream* out) { *out << c.name; }

class TrappedPieces : public ::testing::TestWithParam<TrapCase> {};

TEST_P(TrappedPieces, Correction) {
  eval_setup(GetParam().fen);
  // Forces the lazy exit, so that T_value still holds only the correction for trapped pieces when
  // it is read.
  alpha[0] = 32000;
  evalu8_value();
  EXPECT_EQ(T_value, GetParam().trapped);
}

// A caught Black piece counts for White, a caught White piece against him. A bishop is worth 96,
// so the two on h7 and g8 give -192; the knight in the corner gives 128.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrappedPieces,
    ::testing::Values(TrapCase{"none", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0},
                      TrapCase{"black_bishop_a2_defended_b3", "4k3/8/8/8/8/1P6/b1P5/4K3 w - - 0 1", 96},
                      TrapCase{"black_bishop_a2_undefended_b3", "4k3/8/8/8/8/1P6/b7/4K3 w - - 0 1", 0},
                      TrapCase{"white_bishop_h7_and_g8", "4k1B1/5p1B/6p1/8/8/8/8/4K3 w - - 0 1", -192},
                      TrapCase{"black_knight_a1_caught", "4k3/8/8/8/8/8/2P5/n2K4 w - - 0 1", 128},
                      TrapCase{"black_knight_a1_free", "4k3/8/8/8/8/8/8/n3K3 w - - 0 1", 0}));

// white and black are fault counts, each from its own side's view, so a higher number means worse
// development.
struct DevelopCase {
  const char* name;
  const char* fen;
  int white, black;
};

void PrintTo(const DevelopCase& c, std::ostream* out) { *out << c.name; }

class Development : public ::testing::TestWithParam<DevelopCase> {};

TEST_P(Development, Faults) {
  eval_setup(GetParam().fen);
  EXPECT_EQ(eval_develop(WBISHOP, WKNIGHT, rank_mask[0]), GetParam().white);
  // Black's 6 in the second case: both centre pawns have moved, which leaves four pieces at home
  // (4) and two knights on the edge (2).
  EXPECT_EQ(eval_develop(BBISHOP, BKNIGHT, rank_mask[7]), GetParam().black);
}

// Start: d- and e-pawns unmoved 2 + 2, four pieces at home, two knights on the edge.
INSTANTIATE_TEST_SUITE_P(
    Cases, Development,
    ::testing::Values(DevelopCase{"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 10, 10},
                      // White: d2 blocked by the bishop on d3 (4), d2 unmoved (2), Nc3 before c2 with e3 (2),
                      // queen on a3 (4), Ng1 and Bc1 at home (2), Ng1 on the edge (1).
                      DevelopCase{"blocked_d_pawn", "rnbqkbnr/ppp2ppp/8/3pp3/8/Q1NBP3/PPPP1PPP/R1B1K1NR w KQkq - 0 1",
                                  15, 6}));

struct PatternCase {
  const char* name;
  const char* fen;
  int result;
};

void PrintTo(const PatternCase& c, std::ostream* out) { *out << c.name; }

class BishopPawnPattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(BishopPawnPattern, BlackPawnsOnTheRookAndKnightFiles) {
  eval_setup(GetParam().fen);
  // Files 0 and 1 are the a- and b-file; Black's pawns are tested for the pattern against White's.
  EXPECT_EQ(check_bp_pattern(0, 1, BPAWN, WPAWN), GetParam().result);
}

// Only the first board has the pattern. The others each break one condition: no pawn on the
// a-file, an extra pawn on c5, no pawn on the b-file.
INSTANTIATE_TEST_SUITE_P(Cases, BishopPawnPattern,
                         ::testing::Values(PatternCase{"a4_b5_against_a3", "4k3/8/8/1p6/p7/P7/8/4K3 w - - 0 1", 1},
                                           PatternCase{"b5_alone_against_a3", "4k3/8/8/1p6/8/P7/8/4K3 w - - 0 1", 0},
                                           PatternCase{"pawn_off_the_two_files", "4k3/8/8/1pp5/p7/P7/8/4K3 w - - 0 1",
                                                       0},
                                           PatternCase{"no_pawn_on_the_b_file", "4k3/8/8/8/p7/P7/8/4K3 w - - 0 1", 0}));

struct PawnCase {
  const char* name;
  const char* fen;
  int side;
  int expected;
};

void PrintTo(const PawnCase& c, std::ostream* out) { *out << c.name; }

class PawnStructure : public ::testing::TestWithParam<PawnCase> {};

TEST_P(PawnStructure, OneSidesScore) {
  const PawnCase& c = GetParam();
  eval_setup(c.fen);
  // Runs first so that pawn_structure, called directly below, finds the evaluation state of this
  // position and not that of an earlier test.
  evalu8_value();
  // The step to the next rank is 8 for White and -8 for Black, and the pawns' home ranks are 1 and
  // 6, counted from 0.
  int score = c.side == WHITE ? pawn_structure(WPAWN, 8, 1, WHITE) : pawn_structure(BPAWN, -8, 6, BLACK);
  EXPECT_EQ(score, c.expected);
}

// The tripled pawns add up to 48 - 700 - 30 - 150 + 104 = -728. The mirrored board gives Black the
// same number, because a score is seen from its own side.
INSTANTIATE_TEST_SUITE_P(
    Cases, PawnStructure,
    ::testing::Values(PawnCase{"single_pawn", "4k3/8/8/8/4P3/8/8/4K3 w - - 0 1", WHITE, 0},
                      PawnCase{"queen_side_passer_on_a2", "4k3/7p/8/8/8/8/P7/4K3 w - - 0 1", WHITE, 104},
                      // Pairs 3 x 16; c-file 2*2*1*80 + 80 + 3*100; isolated a2 30, c-pawns 150; a2 passed: + 104.
                      PawnCase{"tripled_c_pawns", "4k3/8/8/8/2P5/2P5/P1P1PPPP/4K3 w - - 0 1", WHITE, -728},
                      PawnCase{"tripled_c_pawns_black", "4k3/p1p1pppp/2p5/2p5/8/8/8/4K3 b - - 0 1", BLACK, -728},
                      // c3-d2 connected (8); the d-pawn is backward: (8 - 0 ranks of advance) x 20.
                      PawnCase{"backward_pawn", "4k3/8/8/4p3/2p5/2P5/3P4/4K3 w - - 0 1", WHITE, 8 - 160}));

TEST(PassedPawns, FreePawnOnTheSeventh) {
  // Black has two pieces and no queen: m1 = 5, base = (8 / 3) x 150; factor 32.
  eval_setup("7k/1P5b/7n/8/8/8/8/6K1 w - - 0 1");
  evalu8_value();
  // pwn holds the weighted structure and the passed pawns together, so the structure is worked out
  // again and taken off to leave the passed pawn alone.
  int structure = (pawn_structure(WPAWN, 8, 1, WHITE) - pawn_structure(BPAWN, -8, 6, BLACK)) * fwpawn;
  // 8 / 3 is 2 in whole numbers, so the base is 300. The sum is 20480 + 9600 = 30080, which is 235
  // after the division by 128.
  EXPECT_EQ(pwn - structure, 5 * 4096 + 32 * 300);
}

struct BishopCase {
  const char* name;
  const char* fen;
  int halvings;
};

void PrintTo(const BishopCase& c, std::ostream* out) { *out << c.name; }

class OppositeBishops : public ::testing::TestWithParam<BishopCase> {};

TEST_P(OppositeBishops, HalvingLevel) {
  eval_setup(GetParam().fen);
  evalu8_value();
  EXPECT_EQ(opp_bishops, GetParam().halvings);
}

// Bishops on b7 and d1 both stand on light squares: 0. With c1 against b7 the colours differ: 1. A
// Black pawn on h7, light like its bishop, makes it 2, and a White knight on e1 brings it back to
// 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, OppositeBishops,
    ::testing::Values(BishopCase{"same_colour", "6k1/1b5p/8/P7/8/8/7P/3B2K1 w - - 0 1", 0},
                      BishopCase{"opposite", "6k1/1b6/8/P7/8/8/7P/2B3K1 w - - 0 1", 1},
                      BishopCase{"opposite_defender_pawns_on_its_colour", "6k1/1b5p/8/P7/8/8/7P/2B3K1 w - - 0 1", 2},
                      BishopCase{"opposite_with_a_knight", "6k1/1b5p/8/P7/8/8/7P/2B1N1K1 w - - 0 1", 0}));

struct PinCase {
  const char* name;
  const char* fen;
  int side;
  const char* pinned;  // square names, or ""
};

void PrintTo(const PinCase& c, std::ostream* out) { *out << c.name; }

class Pins : public ::testing::TestWithParam<PinCase> {};

TEST_P(Pins, PinnedSet) {
  const PinCase& c = GetParam();
  eval_setup(c.fen);
  evalu8_value();
  BITBOARD expected = 0;
  std::istringstream names(c.pinned);
  // An empty list of names leaves the expected set empty. As the whole set is compared, a man
  // wrongly reported as pinned fails the test too.
  for (std::string name; names >> name;) expected |= sq_bit(sq(name.c_str()));
  EXPECT_EQ(pinned[c.side], expected);
}

// A man is pinned when it alone stands between its own king and an enemy slider. A second man or
// an enemy man in between lifts the pin. The queen on d7 counts as pinned although she can still
// move along the file.
INSTANTIATE_TEST_SUITE_P(
    Cases, Pins,
    ::testing::Values(PinCase{"knight_on_the_diagonal", "4k3/8/8/8/1b6/2N5/8/4K3 w - - 0 1", WHITE, "c3"},
                      PinCase{"two_men_between", "4k3/8/8/8/1b6/2N5/3P4/4K3 w - - 0 1", WHITE, ""},
                      PinCase{"enemy_man_between", "4k3/8/8/8/1b6/2n5/8/4K3 w - - 0 1", WHITE, ""},
                      PinCase{"rook_on_the_file", "4r1k1/8/8/8/8/8/4B3/4K3 w - - 0 1", WHITE, "e2"},
                      PinCase{"queen_on_rank_and_bishop", "k7/8/8/1B6/8/8/8/q1nK4 b - - 0 1", WHITE, ""},
                      PinCase{"black_queen_pinned", "3k4/3q4/8/8/8/8/8/3RK3 b - - 0 1", BLACK, "d7"}));

TEST(Mobility, KnightWithoutSafeSquareIsImmobileOnlyAfterTheOpening) {
  // The knight on b1 has three squares: a3 and c3 are covered by the pawn on b4, and d2 holds its
  // own pawn.
  eval_setup("7k/8/8/8/1p6/8/3P4/1N5K w - - 0 1");
  develop_off = 1;
  evalu8_value();
  EXPECT_EQ(T_immobl, -32);
  develop_off = 0;
  evalu8_value();
  EXPECT_EQ(T_immobl, 0);
}

struct DistressCase {
  int fwking, white_king_term;
};
void PrintTo(const DistressCase& c, std::ostream* out) { *out << "fwking " << c.fwking; }

class KingDistress : public ::testing::TestWithParam<DistressCase> {
 protected:
  // Puts the usual weight of 17 back, since fwking is global and the cases change it.
  void TearDown() override { fwking = 17; }
};

// A boxed-in king on the edge while a lone rook is ahead scores minus |MbVal| x 128 / fwking,
// and 128 less for the rook; a weight of 0 must not divide by zero.
TEST_P(KingDistress, BoxedKingWhileAhead) {
  fwking = GetParam().fwking;
  eval_setup("k7/8/8/8/8/5n2/6PP/1R5K w - - 0 1");
  // The expected terms are computed from 376, so a change in the material values has to show up
  // here first.
  ASSERT_EQ(node->MbVal, 376);
  evalu8_value();
  ASSERT_EQ(endgame_phase, 1);
  EXPECT_EQ(king_safety(WKING, WPAWN, BQUEEN, BROOK, BBISHOP, WHITE, WROOK), GetParam().white_king_term);
  // With a weight of 0 the king term must vanish from the total, even though king_safety itself
  // still returns the -128 for the rook.
  if (fwking == 0) {
    EXPECT_EQ(T_king, 0);
  }
}

// 376 x 128 is 48128, and divided by 17 that is 2831, so the first case expects -2959. With weight
// 0 the divided part drops out and only the rook's -128 is left.
INSTANTIATE_TEST_SUITE_P(Weights, KingDistress,
                         ::testing::Values(DistressCase{17, -(376 * 128) / 17 - 128}, DistressCase{0, -128}));

TEST(Breakdown, CopiesTheTermsAndTheValueFromWhitesView) {
  eval_setup("r1bq1rk1/pp3ppp/2n2n2/3p4/1b1P4/2N1PN2/PP3PPP/R2QKB1R b KQ - 0 1");
  int v = node_eval();
  EVAL_BREAKDOWN out;
  EXPECT_EQ(eval_breakdown(&out), &out);
  EXPECT_EQ(out.evaluator, EV_EVALU8);
  // Black is to move and node_eval answers from his view, so White's view is the negated value.
  EXPECT_EQ(out.value, -v);
  EXPECT_EQ(out.T_pos, T_pos);
  EXPECT_EQ(out.T_king, T_king);
  EXPECT_EQ(out.pwn, pwn);
}

TEST(SetRoutines, PopCountShift) {
  init_bit_tables();
  // Bits are numbered from the high end, so 0x80 is 0 and 0x01 is 7. An empty byte gives 8, one
  // past the last bit. In 0x41 the first set bit is 1 and the last is 7.
  EXPECT_EQ(top_bit[0], 8);
  EXPECT_EQ(top_bit[0x80], 0);
  EXPECT_EQ(top_bit[0x01], 7);
  EXPECT_EQ(top_bit[0x41], 1);
  EXPECT_EQ(low_bit[0x41], 7);
  EXPECT_EQ(low_bit[0x80], 0);
  BITBOARD set = sq_bit(3) | sq_bit(40);
  // pop_square looks for the next member above s, so the walk starts at -1 to include square 0. It
  // returns 0 when no member is left.
  int s = -1;
  EXPECT_EQ(pop_square(set, &s), 1);
  EXPECT_EQ(s, 3);
  EXPECT_EQ(pop_square(set, &s), 1);
  EXPECT_EQ(s, 40);
  EXPECT_EQ(pop_square(set, &s), 0);
  // The set is passed as two 32-bit halves; each has two bits here.
  EXPECT_EQ(count_bits(0x80000001u, 0x3u), 4);
  // A positive count moves towards higher squares, a negative one towards lower. Both examples
  // cross the border between squares 31 and 32, where the two halves meet.
  EXPECT_EQ(shift_bb(8, sq_bit(31)), sq_bit(39));
  EXPECT_EQ(shift_bb(-9, sq_bit(40)), sq_bit(31));
}

}  // namespace
