// Making and taking back moves on the search board.
#pragma once

#include "base/types.h"

// Makes the move and pushes a ply; 1 when it is playable. Always followed by downdate_db.
int update_db(MOVE* m);
// Takes back the move made last with this word; a word with from = to pops a null move.
void downdate_db(MOVE m);
// Pushes a ply in which the other side is to move.
void make_null_move();
PIECE undo_promotion(MOVE m);
void undo_promo_capture(MOVE m, PIECE promoted);
void undo_rights_capture(MOVE m);
