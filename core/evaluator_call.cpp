/*
 * Calls the evaluator selected by node->evaluator and returns the value slot, whose index needs
 * jntk to be at least 1.
 */
#include "evaluator_call.h"

#include "board.h"
#include "evaluate.h"
#include "search_data.h"

int& value_slot() { return mvvalue[mvi[jntk - 1]]; }

int run_evaluator() {
  evaluators[node->evaluator]();
  return value_slot();
}
