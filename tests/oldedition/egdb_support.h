// Helpers for the tests of the older edition's endgame database reader.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"
#include "eg_types.h"

// The directory of the test databases the build writes, with its '/'.
std::string egdb_dir();
// A fresh reader: tables closed, the directory set, the log on a scratch file.
void reset_reader(const std::string& dir);
// Gaviota's score of a three-men position (a1 squares; the man's kind 'q', 'r' or 'p', its
// colour and the side to move): the kit's score, or NO_GAVIOTA when it has none.
constexpr int NO_GAVIOTA = -99999;
int gaviota_score(int wk, int bk, int man, char kind, int man_colour, int side);
// True when the Gaviota tables are there (they are registered once).
bool gaviota_available();
// The database value Gaviota's score gives a position with the side to move: 10 + m when the
// side to move is mated after m moves, else 995.
EG_VALUE expected_value(int score, bool pawn_table);
// Sets the reader's board from engine squares (a1 = 0, engine codes) and a side to move.
void set_reader_board(const unsigned char* engine_squares, int side);

// The engine position of a FEN; fails the test on a bad one.

BOARD board_of(const std::string& fen);
// Sets the reader's board from a FEN.
void set_reader_fen(const std::string& fen);
// Sets the game position from a FEN, with its legal moves (the engine tables built once).
void set_game_fen(const std::string& fen);

// Writes a database file dir + name whose listed positions carry their values (all others 0).
// Positions are given in a1 squares as (wk, bk, s2, s3, s4), an absent man on the White king's
// square; a pawn table holds its pawn in s2.
struct TablePosition {
  int wk, bk, s2, s3, s4;
  int value;
};
void write_table(const std::string& dir, const std::string& name, bool pawn_table,
                 const std::vector<TablePosition>& positions);
