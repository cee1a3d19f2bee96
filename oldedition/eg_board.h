// The endgame database reader's own board: set-up, legal moves, make and take back, move text.
#pragma once

#include <cstdint>

#include "eg_types.h"

constexpr int EG_STACK_MOVES = EG_POSITION_MOVES + 10;  // a set-up's moves and those of a probe
constexpr int EG_UNDO_WORDS = 3 * EG_STACK_MOVES + 1;    // at most three words per move

struct EG_BOARD {
  int8_t squares[64];
  int wk, bk;                    // king squares
  int32_t side;                  // even: White to move
  int ep;                        // square of a pawn that has just made a double step, 0 none
  uint16_t undo[EG_UNDO_WORDS];  // square << 5 | code; 0x4000 first word of a move, 0x2000 double step
  int undo_top;                  // index of the top word (undo[0] is the bottom 0 word)
  EG_MOVE moves[EG_STACK_MOVES];
  int nmoves;
  int valid;                     // one king per side, known codes, no pawn on rank 1 or 8
};

extern EG_BOARD eg_board;

// Sets the board from the position and plays its moves; 0 (and a board without moves) when
// the position is not one the reader can play: no single king per side, an unknown code, a
// pawn on rank 1 or 8, more than 200 moves, or a move that is not legal.
int eg_setboard(const EG_POSITION& pos);
// Makes the move for the side to move, counting it as a node.
void eg_makemove(EG_MOVE m);
// Takes back the last move and returns it; 0 when there is none.
EG_MOVE eg_takeback();
// The legal moves of the side to move (at most EG_MAX_MOVES), ended by 0; returns the count.
int eg_genmoves(EG_MOVE* list);
// 1 when the side to move's king is attacked.
int eg_incheck();
// The move of the side to move as short German text ("Dh7+", "exd8D#"); static buffer.
const char* eg_movestr(EG_MOVE m);
