// The opponent's typed move checked against the legal moves of the game position.
#pragma once

#include "base/types.h"

extern int promotion_prompt_off;  // promotions without a typed piece become queens, unasked

// Completes a typed move (from and to bytes, 127 for a square not typed, maybe a promotion)
// against zugliste; 1 with the full move word in *move, else 0.
int find_legal_move(MOVE* move);
// Counts the legal moves starting and ending on each square.
void count_move_squares();
