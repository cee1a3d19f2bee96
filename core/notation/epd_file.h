// Records of EPD files: a position line, or a group of "echo ", "svfe " and "srch " lines.
#pragma once

#include <cstdio>

#include "base/types.h"

constexpr int EPD_LINE_SIZE = 1024;  // line buffer of read_epd_line, and the size of fen

// From the line already in line (EPD_LINE_SIZE bytes), reads on until a record ends: its text
// (at most len - 1 characters) into text, its position line into fen (unless fen is null).
// Each line passed over adds 1 to *skipped. Returns 1 when a record ended, 0 at the file's end.
int read_epd_line(FILE* f, int* skipped, char* line, char* text, int len, char* fen);
// Reads the record beginning at line n (from 1) and sets *pos from it with epd_to_pos;
// its result, or -1 when the file ends first.
int read_epd_pos(FILE* f, int n, BOARD* pos, char* text, int len);
