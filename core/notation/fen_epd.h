// Positions as FEN and EPD text: the readers, the writers and the position-line test.
#pragma once

#include "base/types.h"

constexpr int FEN_TEXT_SIZE = 100;  // longest text pos_to_fen writes, with its end

// The text after the position fields (and the counters, when present) when the line
// begins with a FEN or EPD position, else null.
const char* skip_epdfen(const char* line);
// FEN with both counters (halfmove clock of history record 1, Zugnr_Offset + 1).
void pos_to_fen(BOARD pos, char* out);
// The four EPD position fields.
void pos_to_epd(BOARD pos, char* out);
void pos_to_epdfen(int counters, BOARD pos, char* out);
// Reads the four common fields into *pos; the rest after the blanks, or null on an error
// (reported, *pos unchanged). Refuses boards without exactly one king a side, pawns on the
// first or last rank and a side not to move in check; drops a castling right whose king or
// rook is not at home and an en-passant square no double step could have made.
const char* epdfen_to_pos(const char* text, BOARD* pos);
// Reports a bad castling letter at text[index].
void castling_error(const char* text, int index);
// A full FEN with both counters: 0, or -1 with the error reported and nothing changed.
int fen_to_pos(const char* text, BOARD* pos);
// An EPD line; bm and am go to the target moves (SAN of the position read), fmvn and hmvc set
// the counters, and the position's history record is written as for a new game position, with
// the search board left built for it. 0, or -1 with the error reported and nothing changed.
int epd_to_pos(const char* text, BOARD* pos);
