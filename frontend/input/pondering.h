// Pondering on the expected reply while the opponent thinks.
#pragma once

// Plays the expected reply (the second move of the last principal variation) and marks the
// next search as a ponder search.
void start_ponder();
// After the opponent's move: keeps the pondered position when the guess was right, else
// takes the pondered move back.
void check_ponder_move();
// Ends a pending ponder search and takes its move back.
void stop_pondering();
