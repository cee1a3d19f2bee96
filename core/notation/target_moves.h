// Target moves of a test position: the solution moves (EPD bm) or the moves to avoid (am).
#pragma once

#include "base/types.h"

constexpr int MAX_TARGET_MOVES = 4;

extern MOVE target_moves[MAX_TARGET_MOVES];
extern int seeked_movcnt;  // target moves stored
extern int target_avoid;   // 1: the targets are moves to avoid

// Reads one SAN move, up to ';', a blank or the end, into the next target; trailing "+#!?"
// are dropped and 0-0 read as O-O. A move that does not parse is logged, not stored.
void add_target_move(const char* text, int avoid);
