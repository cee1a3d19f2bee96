// The evaluation of a search node: EVALU8, the evaluator dispatch, the breakdown for the display
// and the small set routines of the evaluation.
#pragma once

#include <cstdint>

#include "base/bitboard.h"

// The terms of the last evaluation, White's view, for the evaluation display.
struct EVAL_BREAKDOWN {
  int32_t evaluator;  // EVALUATOR index of the node
  int32_t T_pos;      // positional sum, 1/128 units
  int32_t value;      // final value, White's view
  int32_t T_mobla, T_mobli, pwn, T_king, T_wk, T_cent, T_rook, T_develop, T_immobl, T_nearness;
};

extern int endgame_phase;  // no queens, or too little material (without pawns) for the middlegame terms
// Set by the root preparation of the search: 1 = no development term and no opening exemptions.
extern int develop_off;
// Per-file pawn-advance weights by side, filled by the root preparation of the search.
extern int pawn_advance[2][8];
extern long eval_count;  // EVALU8 calls
extern long lazy_count;  // lazy exits of EVALU8
extern long pruned_count;  // quiescence stand pats on the material value, without an evaluator

// The evaluators by EVALUATOR index; each writes the node's value into the slot of the move
// that led to the node (value_slot, evaluator_call.h).
extern void (*const evaluators[])();

// The default evaluator.
void EVALU8();
// Clears the terms, runs the current node's evaluator and copies the terms into out.
EVAL_BREAKDOWN* eval_breakdown(EVAL_BREAKDOWN* out);
