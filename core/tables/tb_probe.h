// The tablebase probe of a search-board position.
#pragma once

// 1 with the score (side to move's view) in *value when the tables know the position, else 0.
// The glue to the tablebase kit is not there yet: always 0.
int probe_egtb(int ply, int side, int* value);
