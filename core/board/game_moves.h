// Moves of the game position: the legal list with check and mate marks, and playing a move.
#pragma once

#include "base/types.h"

constexpr int ZUGLISTE_SIZE = 400;

extern MOVE zugliste[ZUGLISTE_SIZE];          // entries 1 .. zugliste_len - 1
extern int zugliste_len;
extern uint32_t zugliste_keys[ZUGLISTE_SIZE][2];  // key (low, high) after each move
extern MOVE square_moves[ZUGLISTE_SIZE];
extern int square_moves_len;
extern int sw_statistics;                     // switch s: search statistics shown

void gen_game_moves();
void gen_pseudo_moves();
void gen_square_moves(int sq);
// The entry of zugliste (built before) that is the legal move m with its check and mate marks:
// same squares and promotion piece; 0 when m is no legal move.
MOVE legal_entry_of(MOVE m);
// Plays m into board; the search board must have been built for board just before.
void update_board(MOVE m);
