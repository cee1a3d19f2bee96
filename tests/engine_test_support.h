// Engine set-up for the core's tests.
#pragma once

#include <string>

#include "base/types.h"

// Builds the engine tables once, finding the bitbases in the program directory.
void engine_init();
// Creates this process's 5 MB hash table and pawn hash as the only search process.
void create_search_table();
// Sets board and the search board from a FEN; fails the test on a bad FEN.
void setup_fen(const std::string& fen);
// The move from -> to (and promotion letter) among the moves of the current ply, or 0.
MOVE find_move(const std::string& coords);
// Makes the move from -> to (and promotion letter) at the current ply as the search makes its
// moves (from the move list); false when there is no such legal move.
bool make_coords(const std::string& coords);
