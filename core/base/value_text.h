// Texts of values and clocks, debug diagrams, key order and the program's version.
#pragma once

#include <cstdint>
#include <cstdio>

#include "base/edition.h"  // ZV and the mate scale
#include "base/types.h"

constexpr int VALUE_TEXT_SIZE = 24;  // room for any value text
constexpr int CLOCK_TEXT_SIZE = 9;   // clock_str's 8 characters and the end

extern const char version_text[];  // "Version 3.61"

// The value in pawns, 6 characters ("  1.00", " -0.50", "  M1  "); static buffer.
const char* valstr(VALUE v);
// valstr into out (VALUE_TEXT_SIZE bytes); returns the length.
int valstr_buf(VALUE v, char* out);
// The value in centipawns; mate scores unchanged; static buffer.
const char* valcentstr(VALUE v);
// The UCI words after "score": "cp 156", "mate 1", " mate -1"; static buffer.
const char* uci_score(VALUE v);
// Seconds as "01:02:03" or "   02:03"; eight blanks when negative. out holds CLOCK_TEXT_SIZE bytes.
void clock_str(int secs, char* out);
// The 64 squares as a diagram with German letters, rank 8 first.
void print_board(FILE* f, const unsigned char squares[64]);
// A square set, given as its two halves, as a diagram.
void print_bitboard(FILE* f, unsigned lo, unsigned hi);
// Order of two 64-bit keys held as {low, high}: high word first, unsigned.
int keycmp(const unsigned a[2], const unsigned b[2]);
// The numbers around the '.' of the version text; both 0 without one.
void get_version(int* major, int* minor);
// In place: backslash, double quote and a, o or u become the code page 437 umlaut.
void conv_umlauts(char* text);
