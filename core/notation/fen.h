// Reading a position from FEN, for callers that want the error as text.
#pragma once

#include "base/types.h"

// fen_to_pos of the text into *out. Returns 0, or -1 with the reader's message in err
// (err_size bytes); *out is then unchanged.
int read_fen(const char* text, BOARD* out, char* err, int err_size);
