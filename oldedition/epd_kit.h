// The EPD Kit: tablebases for positions of up to five men, read through the engine's tablebase
// layer from the tables in one directory (its own set of tables, apart from the main probe's).
#pragma once

#include <cstdint>

constexpr int EPDKIT_CLASSES = 146;     // material classes of up to five men, kings included
constexpr int EPDKIT_EMPTY = 12;        // piece code of an empty square
constexpr int16_t EPDKIT_NO_SCORE = -32768;
constexpr int16_t EPDKIT_MATE_FROM = 30720;  // scores from here up (and their negatives) are mates
extern const char epdkit_revision[];    // "EPD Kit revision date: 1996.04.21"

// The position a probe answers for.
struct EPDKIT_POSITION {
  uint16_t squares[64];  // a1..h8: White pawn .. king 0..5, Black 6..11, empty 12
  int side;              // 0 White, 1 Black to move
  int castling;          // 1 White short, 2 White long, 4 Black short, 8 Black long
  int ep;                // en-passant square, -1 none
  int halfmove;          // half-move clock
  int fullmove;          // full move number
};

// Sets the position for the next probe.
void epdkit_set_position(const EPDKIT_POSITION& pos);
// The position set last.
const EPDKIT_POSITION& epdkit_position();
// The score of the position set last, from the side to move's view: a win in n moves
// 32768 - 2 n, a loss in n moves (0: mated) 2 n - 32767, a draw 0; EPDKIT_NO_SCORE without one.
int16_t epdkit_probe();
// Non-zero when the table of a class (0..145) for a side to move (0..1) is present.
int epdkit_table_present(int cls, int side);
// Sets the kit up for the tables in dir.
void epdkit_init(const char* dir);
// Closes what the kit holds open and forgets its tables.
void epdkit_release();
