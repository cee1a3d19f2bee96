// The three lines of an evaluation's terms, as the console and the log show them.
#pragma once

#include "eval/evaluate.h"

constexpr int EVAL_LINE_SIZE = 160;

// Builds the lines for the evaluator of the breakdown (lines two and three stay empty for the
// special evaluators); each buffer holds EVAL_LINE_SIZE bytes.
void format_eval_lines(const EVAL_BREAKDOWN& e, char* line1, char* line2, char* line3);
