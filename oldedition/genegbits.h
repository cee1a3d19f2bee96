// The command genegbits: KRPKR and KQPKQ bitbase files from the endgame databases.
#pragma once

// Asks for the piece (D or T, optionally with one pawn square) and writes the files.
void genegbits();
