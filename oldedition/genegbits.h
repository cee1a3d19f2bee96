// The command genegbits: KRPKR and KQPKQ bitbase files from the endgame databases.
#pragma once

// Asks for the piece (D or T, optionally with one pawn square) and writes the files.
void genegbits();
// The pawn squares (engine numbering, a2 to d7 rank by rank) an answer asks for, and its file
// letter ('d' queen, 't' rook); 0 squares for an answer naming no piece.
int genegbits_squares(const char* answer, int* squares, char* letter);
