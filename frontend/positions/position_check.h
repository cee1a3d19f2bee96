// The test of a position before the editors accept it, and the game restart from it; shared by
// the console editor (E, edit) and the interface's edit mode.
#pragma once

#include "base/types.h"

constexpr int NO_KING = -1;

// At most 16 men and 8 pawns a side; shows which is exceeded.
bool men_counts_fit(const BOARD& b);
// Validates board with its kings on these squares: both kings, at most 16 men and 8 pawns a
// side, castling rights that fit the men (derived from them when none is set, unless
// keep_rights), and the side not to move not in check (refused at the console, the side to
// move flipped in the protocol modes). Builds the search board. Shows why on a refusal.
bool position_is_valid(int white_king, int black_king, bool keep_rights = false);
// position_is_valid, and on success zugnr := 1 with the position history started anew.
bool check_position(int white_king, int black_king, bool keep_rights = false);
// The king squares of board, NO_KING where there is none (the last one found when several).
void find_kings(int* white_king, int* black_king);
// The game restarts from board: it becomes ply 0 of the record, the engine takes the side not
// to move, the game is out of book and the engine's clock stops.
void restart_game_from_board();
