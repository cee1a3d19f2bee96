// The command loop: each line read is dispatched as a command, a switch, a variable or a move.
#pragma once

#include "base/types.h"
#include "input/line_input.h"

extern char command_word[INPUT_LINE_SIZE]; // first word of the line being dispatched
extern char prompt_text[PROMPT_SIZE];

// Reads and dispatches lines until a move was typed (from-square differs from to-square in
// *move), go_moves became non-zero or a command ended the loop.
void command_loop(MOVE* move);
