// Move text.
#pragma once

#include <cstdio>

#include "types.h"

// Writes a move in coordinates, promotion letter in lower case ("e2e4", "e7e8q").
void coord_text(MOVE m, char out[6]);
// Writes the move's text to a stream.
void fprint_move(FILE* stream, MOVE m);
