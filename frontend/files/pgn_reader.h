// Reading one game of a PGN file into the game record.
#pragma once

#include <cstddef>
#include <cstdio>

#include "base/types.h"
#include "notation/pgn_tags.h"

extern char pgn_game_line[GAMEINFO_SIZE];  // the description of the last game read

// What read_movetext found on its line.
enum : int {
  MOVETEXT_ERROR = -1,     // a move that is not legal, or text that is no move or result
  MOVETEXT_LINE_END = 0,   // the line is done
  MOVETEXT_RESULT = 1,     // one of the four result texts
  MOVETEXT_NEXT_GAME = 2,  // an open comment or variation met the next game: line holds its first line
  MOVETEXT_FULL = 3,       // a move beyond the ply limit
};

// Reads one game of f into the game record. gamfilnam is the name as given; a decimal number
// after its last blank selects the game. line (PGN_LINE_SIZE bytes), when not empty, is the
// first line to read; on return it holds the next game's first tag line, if any. At most
// maxplies - 1 plies are read. Never closes f. 0, or -1 on an error (the moves before an
// illegal move stay; a bad start loads nothing).
int load_pgnfile(FILE* f, const char* gamfilnam, char* line, int maxplies);
// Starts the game record at start (clean clocks and book fields), with halfmove as the
// half-move clock of its first history record; the next ply is 1.
void begin_game_record(BOARD start, int halfmove);
// Plays the movetext of line (and of the lines a comment or variation spans) from ply *ply on.
int read_movetext(FILE* f, char* line, int* ply);
// Plays game_moves[*ply] on board and records the position it gives as ply *ply of the game
// record, with clean clocks and its history; *ply moves on.
void record_ply(int* ply);
// Finds the legal move the token at text names and stores it as game_moves[ply]; the
// characters used, or -1 (reported).
int decode_sanmove(const char* text, int ply);
// The game number after the last blank of a name (0 without one); *name_len gets the length
// of the file name before it.
int pgn_game_number(const char* name, size_t* name_len);
