// Values of the special evaluators in known endings.
#include <gtest/gtest.h>

#include "board/board.h"
#include "board/material.h"
#include "board/search_data.h"
#include "eval/eval_vars.h"
#include "eval_test_support.h"

namespace {

struct EndingCase {
  const char* name;
  const char* fen;
  int evaluator;
  int iteration;
  int draw;      // fcntmp during the test
  int expected;  // side to move's view
};

void PrintTo(const EndingCase& c, std::ostream* out) { *out << c.name; }

class EndingValue : public ::testing::TestWithParam<EndingCase> {
 protected:
  void TearDown() override {
    fcntmp = 0;
    iteration = 0;
  }
};

TEST_P(EndingValue, Known) {
  const EndingCase& c = GetParam();
  fcntmp = c.draw;
  eval_setup(c.fen);
  iteration = c.iteration;
  ASSERT_EQ(node->evaluator, c.evaluator);
  EXPECT_EQ(node_eval(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndingValue,
    ::testing::Values(
        // King and pawn against king: won positions score kpk_win + the pawn's rank.
        EndingCase{"KPK_won_white_to_move", "4k3/8/4K3/4P3/8/8/8/8 w - - 0 1", EV_ELEKPK, 0, 0, 516},
        EndingCase{"KPK_won_black_to_move", "4k3/8/4K3/4P3/8/8/8/8 b - - 0 1", EV_ELEKPK, 0, 0, -516},
        EndingCase{"KPK_black_pawn_won", "8/8/8/8/4p3/4k3/8/4K3 b - - 0 1", EV_ELEKPK, 0, 0, 516},
        EndingCase{"KPK_won_on_the_f_file", "5k2/8/5K2/5P2/8/8/8/8 w - - 0 1", EV_ELEKPK, 0, 0, 516},
        EndingCase{"KPK_black_to_move_every_step_loses", "8/3k4/8/3K4/3P4/8/8/8 b - - 0 1", EV_ELEKPK, 0, 0, -515},
        // Not won: ply minus iteration plus the draw value, turned by side.
        EndingCase{"KPK_opposition_draw", "8/3k4/8/3K4/3P4/8/8/8 w - - 0 1", EV_ELEKPK, 3, 0, -3},
        EndingCase{"KPK_opposition_draw_mirrored", "8/8/8/3p4/3k4/8/3K4/8 b - - 0 1", EV_ELEKPK, 3, 0, 3},
        // Blocked pawns.
        EndingCase{"KPKP_king_takes_the_pawn", "7k/8/8/2Kp4/3P4/8/8/8 w - - 0 1", EV_ELEKPKP, 0, 0, 480},
        EndingCase{"KPKP_king_takes_the_pawn_mirrored", "8/8/8/3p4/2kP4/8/8/7K b - - 0 1", EV_ELEKPKP, 0, 0, 480},
        EndingCase{"KPKP_lost_after_every_step", "7K/8/8/3p4/2kP4/8/8/8 w - - 0 1", EV_ELEKPKP, 0, 0, -480},
        // Two bishops of one colour cannot mate; the draw value is not turned.
        EndingCase{"KBB_K_dark_bishops", "4k3/8/8/8/8/4B3/8/2B1K3 b - - 0 1", EV_ELEFIN, 0, 7, 7},
        EndingCase{"KBB_K_both_colours", "4k3/8/8/8/8/8/8/2B1KB2 w - - 0 1", EV_ELEFIN, 0, 0, 576 + 246},
        // Bishop and knight: the bare king is driven to the bishop's corner.
        EndingCase{"KBN_K_right_corner", "k7/8/8/8/3K4/3B4/3N4/8 w - - 0 1", EV_ELENGTBSH, 0, 0, 512 + 204},
        EndingCase{"KBN_K_wrong_corner", "7k/8/8/8/3K4/3B4/3N4/8 w - - 0 1", EV_ELENGTBSH, 0, 0, 512 + 56},
        // Queen against a pawn on c2 next to its king.
        EndingCase{"KQ_KP_kings_three_apart", "8/8/8/7Q/4K3/8/1kp5/8 w - - 0 1", EV_EVALQP, 0, 5, 5},
        EndingCase{"KQ_KP_kings_two_apart", "8/8/8/7Q/8/3K4/1kp5/8 w - - 0 1", EV_EVALQP, 0, 0, 768 - 10},
        // Two pawns on the rook file against the king in the corner.
        EndingCase{"KPP_K_rook_pawns_held", "1k6/8/8/8/8/P7/P7/7K w - - 0 1", EV_EVAKPKP, 0, 5, 5},
        EndingCase{"KPP_K_rook_pawns_not_held", "8/8/8/4k3/8/P7/P7/7K w - - 0 1", EV_EVAKPKP, 0, 0, 184},
        EndingCase{"KPP_K_centre_pawns", "4k3/8/8/8/8/8/3PP3/4K3 b - - 0 1", EV_EVAKPKP, 0, 0, -320},
        // Rook pawn with the bishop of the wrong colour: the corner holds.
        EndingCase{"KBP_K_wrong_bishop", "1k6/8/8/P7/2K5/2B5/8/8 w - - 0 1", EV_EVALBP, 0, 5, 5}));

TEST(EndingValue, RookPawnWithTheRightBishopWins) {
  eval_setup("1k6/8/8/P7/2K5/3B4/8/8 w - - 0 1");
  ASSERT_EQ(node->evaluator, EV_EVALBP);
  EXPECT_GT(node_eval(), 300);
}

}  // namespace
