// Reading a position from FEN.
#pragma once

#include "types.h"

// Reads the FEN text into *out. Returns 0, or -1 with a reason in err (err_size bytes) when
// the text is no legal position; *out is then unchanged. Move counters may be missing.
int read_fen(const char* text, BOARD* out, char* err, int err_size);
