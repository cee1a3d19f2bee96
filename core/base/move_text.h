// Move text: the long coordinate text, coordinate input, move comparison and the printed game.
#pragma once

#include <cstdio>

#include "base/types.h"

constexpr int MOVE_TEXT_SIZE = 8;  // longest long text ("?e7-e8D", "e7xd8Q+") and its end

extern FILE* prnfile;  // printer output of the game, null while printing is off
extern int chess232;   // switch chess232: the printed game in the long form

// Ends the text at its first newline; nothing for a null pointer.
void cut_newline(char* text);
// 0 when both moves have the same squares and, for a promotion, the same piece; else 1.
int movcmp(const MOVE* a, const MOVE* b);
// 1 when movcmp finds the moves equal, else 0.
int same_move(const MOVE* a, const MOVE* b);
// The long coordinate text ("e2-e4  ", "e7xd8Q+"), padded to 7 characters; returns the length.
int move_to_text(char* out, MOVE m);
// move_to_text into a static buffer that the next call overwrites.
const char* move_str(MOVE m);
// Writes the move's long text to a stream.
void fprint_move(FILE* stream, MOVE m);
// Writes the move's long text to standard output; returns its length.
int print_move(MOVE m);
// Writes a move in coordinates, promotion letter in lower case ("e2e4", "e7e8q") or from the
// letters given (promo_letters_german: "e7e8D").
void coord_text(MOVE m, char out[6], const char* letters = "qrnb");
// Reads coordinate input ("e2e4", "e7e8=D", "e8D") into from, to and promotion; both squares
// 255 when the text is no coordinate move, the to-square 127 when it was not typed.
void coord_to_intern(const char* text, MOVE* m);
// Appends the move just played (zugnr not advanced yet) to the printer output.
void print_gamemove(MOVE m);
