// The special-material table and the evaluator that each kind of material gets.
#include <gtest/gtest.h>

#include "board/board.h"
#include "board/material.h"
#include "eval/eval_vars.h"
#include "eval/material_table.h"
#include "eval_test_support.h"

namespace {

// One position with the evaluator its material must select.
struct ChoiceCase {
  const char* name;
  const char* fen;
  int evaluator;
  int mbval;  // expected MbVal, or NO_CHECK
};
// Lies far outside the balances listed below, so it cannot be mistaken for an expected one.
constexpr int NO_CHECK = 1 << 30;

// Lets a failure print the case's name instead of the raw bytes of the struct.
void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }

class EvaluatorChoice : public ::testing::TestWithParam<ChoiceCase> {};

// Both results are read from node after eval_setup has placed the position. The balance is
// compared just for rows that give one.
TEST_P(EvaluatorChoice, ByMaterial) {
  const ChoiceCase& c = GetParam();
  eval_setup(c.fen);
  EXPECT_EQ(node->evaluator, c.evaluator);
  if (c.mbval != NO_CHECK) {
    EXPECT_EQ(node->MbVal, c.mbval);
  }
}

// MbVal is seen from White's side whoever is to move: KBN_K gives 512 and K_KBN gives -512.
// Mirrored material must pick the same evaluator, which is why many kinds appear with both
// colours. The rows with written-out sums keep the parts of the balance apart, so 416 + 32 + 16
// stands for an expected value of 464. Small changes matter too: KQ_KP and KQP_KP differ by one
// pawn and go to different evaluators.
INSTANTIATE_TEST_SUITE_P(
    Kinds, EvaluatorChoice,
    ::testing::Values(ChoiceCase{"K_K", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", EV_EVAL0, 0},
                      ChoiceCase{"KQ_K", "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", EV_ELEFIN, NO_CHECK},
                      ChoiceCase{"K_KR", "4k3/4r3/8/8/8/8/8/4K3 w - - 0 1", EV_ELEFIN, NO_CHECK},
                      ChoiceCase{"KB_K", "4k3/8/8/8/8/8/8/2B1K3 w - - 0 1", EV_EVAL0, 0},
                      ChoiceCase{"KNN_K", "4k3/8/8/8/8/8/8/1N2K1N1 w - - 0 1", EV_EVAL0, 0},
                      ChoiceCase{"KB_KN", "4k1n1/8/8/8/8/8/8/2B1K3 b - - 0 1", EV_EVAL0, 0},
                      ChoiceCase{"KBN_K", "4k3/8/8/8/8/8/8/1NB1K3 w - - 0 1", EV_ELENGTBSH, 512},
                      ChoiceCase{"K_KBN", "1nb1k3/8/8/8/8/8/8/4K3 w - - 0 1", EV_ELENGTBSH, -512},
                      ChoiceCase{"KP_K", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", EV_ELEKPK, 128},
                      ChoiceCase{"K_KP", "4k3/4p3/8/8/8/8/8/4K3 w - - 0 1", EV_ELEKPK, -128},
                      ChoiceCase{"KP_KP", "4k3/4p3/8/8/8/8/4P3/4K3 w - - 0 1", EV_ELEKPKP, 0},
                      ChoiceCase{"KPP_K", "4k3/8/8/8/8/8/3PP3/4K3 w - - 0 1", EV_EVAKPKP, NO_CHECK},
                      ChoiceCase{"KPP_KP", "4k3/4p3/8/8/8/8/3PP3/4K3 w - - 0 1", EV_EVAKPKP, NO_CHECK},
                      ChoiceCase{"KBP_K", "4k3/8/8/8/8/8/4P3/2B1K3 w - - 0 1", EV_EVALBP, NO_CHECK},
                      ChoiceCase{"KP_KBP", "2b1k3/4p3/8/8/8/8/4P3/4K3 w - - 0 1", EV_EVALBP, NO_CHECK},
                      ChoiceCase{"KBBP_KP", "4k3/4p3/8/8/8/8/4P3/2B1KB2 w - - 0 1", EV_EVALBP, NO_CHECK},
                      ChoiceCase{"KBB_KP", "4k3/4p3/8/8/8/8/8/2B1KB2 w - - 0 1", EV_EVALU8, NO_CHECK},
                      ChoiceCase{"KQ_KP", "4k3/4p3/8/8/8/8/8/3QK3 w - - 0 1", EV_EVALQP, NO_CHECK},
                      ChoiceCase{"KP_KQ", "3qk3/8/8/8/8/8/4P3/4K3 w - - 0 1", EV_EVALQP, NO_CHECK},
                      ChoiceCase{"KQP_KP", "4k3/4p3/8/8/8/8/4P3/3QK3 w - - 0 1", EV_EVALU8, NO_CHECK},
                      ChoiceCase{"KR_KNP", "4k1n1/4p3/8/8/8/8/8/R3K3 w - - 0 1", EV_EVALU8, -10},
                      ChoiceCase{"KBP_KR", "r3k3/8/8/8/8/8/4P3/2B1K3 w - - 0 1", EV_EVALU8, 10},
                      ChoiceCase{"KBB_KN", "4k1n1/8/8/8/8/8/8/2B1KB2 w - - 0 1", EV_EVALU8, 384},
                      ChoiceCase{"KN_KPPP", "4k3/5ppp/8/8/8/8/8/1N2K3 w - - 0 1", EV_EVALU8, -96},
                      ChoiceCase{"KRN_KR", "r3k3/8/8/8/8/8/8/RN2K3 w - - 0 1", EV_EVALU8, 0},
                      ChoiceCase{"KBN_KN", "4k1n1/8/8/8/8/8/8/1NB1K3 w - - 0 1", EV_EVALU8, 0},
                      // Not in the table: material with the trade bonus and the bishop terms.
                      ChoiceCase{"KRB_KB", "2b1k3/8/8/8/8/8/8/R1B1K3 w - - 0 1", EV_EVALU8, 416 + 32 + 16},
                      ChoiceCase{"Eight pawns and a knight", "4k3/ppppppp1/8/8/8/8/PPPPPPPP/1N2K3 w - - 0 1", EV_EVALU8,
                                 256 + 64 + 32 + 32 + 32},
                      ChoiceCase{"KQ_K with many pawns", "4k3/8/8/8/8/8/PPPPPPPP/3QK3 w - - 0 1", EV_ELEFIN, NO_CHECK},
                      ChoiceCase{"Start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
                                 EV_EVALU8, 0}));

// Key 0 belongs to bare kings and must sit in the last row. No two rows may share a key, since a
// lookup by key could then have two answers.
TEST(MaterialTable, HoldsEveryRowOnceAndEndsWithKingAgainstKing) {
  eval_setup("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  // A wrong row count stops the test here, before the loops below index the table by MATBAL_ROWS.
  ASSERT_EQ(matbal_rows, MATBAL_ROWS);
  EXPECT_EQ(matbal_table[MATBAL_ROWS - 1].key, 0u);
  EXPECT_EQ(matbal_table[MATBAL_ROWS - 1].evaluator, EV_EVAL0);
  // The inner loop starts at i + 1, so each pair is compared once and no row is compared with
  // itself.
  for (int i = 0; i < MATBAL_ROWS; i++)
    for (int j = i + 1; j < MATBAL_ROWS; j++) EXPECT_NE(matbal_table[i].key, matbal_table[j].key) << i << " " << j;
}

// Swapping the colours must negate the score and keep the evaluator.
TEST(MaterialTable, MirrorRowsNegateTheScore) {
  eval_setup("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  for (int i = 0; i < MATBAL_ROWS; i++) {
    // Each side's material fills one 16-bit half of the key, so exchanging the halves exchanges
    // the sides: 0x00010002 becomes 0x00020001. A key with equal halves is its own mirror, and the
    // comparison below then holds just for a score of 0.
    MATBALKEY k = matbal_table[i].key, mirror = (k >> 16) | (k << 16);
    for (int j = 0; j < MATBAL_ROWS; j++)
      if (matbal_table[j].key == mirror) {
        EXPECT_EQ(matbal_table[j].score, -matbal_table[i].score) << std::hex << k;
        EXPECT_EQ(matbal_table[j].evaluator, matbal_table[i].evaluator) << std::hex << k;
      }
  }
}

// The draw rows take the draw value when the table is built, and only then.
TEST(MaterialTable, DrawRowsFollowTheDrawValueOfTheLastBuild) {
  // The draw value has to be set before init_matbal, which copies it into the rows.
  fcntmp = 10;
  init_matbal();
  eval_setup("4k1n1/8/8/8/8/8/8/2B1K3 w - - 0 1");
  EXPECT_EQ(node_eval(), 10);
  eval_setup("4k1n1/8/8/8/8/8/8/2B1K3 b - - 0 1");
  // The same position with Black to move gives the opposite sign: the draw value is held from
  // White's side, and node_eval answers for the side to move.
  EXPECT_EQ(node_eval(), -10);
  // Changing fcntmp alone leaves the built rows as they are, so the next evaluation still gives
  // 10.
  fcntmp = 0;
  eval_setup("4k1n1/8/8/8/8/8/8/2B1K3 w - - 0 1");
  EXPECT_EQ(node_eval(), 10);
  // The rebuild takes up the 0 and also leaves the table with that value for the tests that
  // follow.
  init_matbal();
  eval_setup("4k1n1/8/8/8/8/8/8/2B1K3 w - - 0 1");
  EXPECT_EQ(node_eval(), 0);
}

}  // namespace
