/*
 * Runs the node's evaluator and reads its answer from the slot.
 */
#include "eval/evaluator_call.h"

#include "board/board.h"
#include "board/search_data.h"
#include "eval/evaluate.h"

// Reads mvi one below jntk, so that entry must be set first.
int& value_slot() { return mvvalue[mvi[jntk - 1]]; }

int run_evaluator() {
  evaluators[node->evaluator]();
  return value_slot();
}
