// Lengthening a line from the hash table: the best moves stored for the positions it reaches.
#pragma once

#include "base/types.h"

// Lengthens the line of ply (the moves line[0 .. *length - 1] from the position at jntk) from
// the hash table; the search's counts, lists and indexes stay as they were.
void refresh_line(int ply, MOVE* line, int* length);
