// Short algebraic notation (English letters) for moves of the game position's legal list zugliste.
#pragma once

#include "base/types.h"

constexpr int SAN_TEXT_SIZE = 8;  // longest SAN ("Qa1xb2+", "exd8=Q#") and its end

extern int san_nodisamb;  // while set, SAN is written without disambiguation

// Writes the SAN of m (a zugliste move) with its check mark; returns the length.
int intern_to_san(MOVE m, char* out);
// The SAN of a move that is neither castling nor a promotion, without check marks.
void san_body(char* out, MOVE m);
// The same two against another position's legal moves, entries 1 .. len - 1 of list.
int intern_to_san_among(MOVE m, char* out, const MOVE* list, int len);
void san_body_among(char* out, MOVE m, const MOVE* list, int len);
// The zugliste move that the SAN text names, or 0. Rebuilds zugliste unless a ponder search runs;
// a move found among the pseudo-legal moves may be illegal and zugliste is then pseudo-legal.
void san_to_intern(const char* text, MOVE* out);
// Castling spelt with zeros or in lower case at the start of text ("0-0-0", "o-o") becomes
// "O-O-O" or "O-O" in place; only the first characters are looked at.
void norm_castling(char* text);
