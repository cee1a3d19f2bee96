// The root principal variation in SAN, each move written from its own position.
#pragma once

#include <cstddef>

// Writes the moves of PV[0] as SAN separated by blanks, played out on the search board (which is
// left as it was); the first move gets a "!" when first_mark is set. The line ends at a move that
// is not legal in its position.
void pv_san_text(char* out, size_t size, bool first_mark);
