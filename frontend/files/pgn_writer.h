// Writing the game record as PGN, its result text, and the command pgn.
#pragma once

#include <cstdio>

constexpr int PGN_TEXT_SIZE = 131;  // Event and Site: 130 characters and the end
constexpr int PGN_RESULT_SIZE = 8;

extern int pgn_mode;                     // save writes PGN instead of ".gam"
extern char pgn_event[PGN_TEXT_SIZE];
extern char pgn_site[PGN_TEXT_SIZE];
extern int pgn_comments;                 // a comment with time and value after each move

// Command pgn: PGN output off, or on with the Event and Site texts and the comment question.
void io_pgn();
// Appends the game record as one PGN game.
void write_pgn(FILE* out);
// The result text of the current game (PGN_RESULT_SIZE bytes).
void pgn_result(char* out);
