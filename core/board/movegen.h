// Move generators: append pseudo-legal moves of the side to move at jntw.
#pragma once

#include "base/bitboard.h"
#include "base/types.h"

// Appends one move from -> to with its exchange value as ordering score.
void add_move(int from, int to);
// All moves of the own men on origins not generated yet at this ply.
void gen_moves_from(BITBOARD origins);
// Moves to empty squares of the own pieces on origins, then the moves of the pawns on origins.
void gen_quiet_from(BITBOARD origins);
// Captures onto targets still open at this ply, then pawn moves onto them.
void gen_pawn_moves(BITBOARD pawns, BITBOARD targets);
void gen_captures_to(BITBOARD targets);
// Castling moves; the caller stores all men in occupied first.
void gen_castling();
// Answers to a check.
void gen_evasions();
// Moves that give check; with_captures adds captures of enemy men.
void genchk(int with_captures);
