// Set-up for the evaluation's tests: a position with an open window and fresh evaluation state.
#pragma once

#include <string>

// Sets up the FEN with the window open, half-move clock 0, development term off, no pawn hash.
void eval_setup(const std::string& fen);
// Runs the node's evaluator (or EVALU8) and returns the value it wrote, side to move's view.
int node_eval();
int evalu8_value();
// The colour-mirrored position: ranks reversed, colours and the side to move exchanged.
std::string mirror_fen(const std::string& fen);
// Square number of a name such as "e4".
int sq(const char* name);
// Creates a pawn hash of 4096 entries; the test fixture frees it.
void pawn_hash_on();
