// The database's best move of a position: every legal root move probed, and every reply
// where a move leads out of the tables.
#pragma once

#include <cstdint>

#include "eg_types.h"

constexpr int EG_TEXT_SIZE = 8;  // a move text ("Ta1xa8#") and its end

extern EG_MOVE mv1[EG_MAX_MOVES + 1];                // the legal root moves in generation order
extern char eg_roottext[EG_MAX_MOVES][EG_TEXT_SIZE];  // per root move: its text,
extern EG_VALUE eg_rootval[EG_MAX_MOVES];            // the value after it (995 counted as 990),
extern EG_VALUE eg_replyval[EG_MAX_MOVES];           // and the best reply value
extern int eg_nroot;                                  // root moves
extern EG_MOVE egbestmv;                              // the move endgame returned, 0 none

// Probes the root moves of the reader's board; the database's best move, 0 when there is none.
EG_MOVE endgame();
// Runs endgame on an engine position (a1 = 0 squares) with tables from dir; egbestmv gets the
// result, count the number of root moves.
void eg_rootmoves(const char* dir, const uint8_t* squares, int side, int* count);
