// Records of EPD files: a position line, or a group of "echo ", "svfe " and "srch " lines.
#pragma once

#include <cstdio>

#include "base/types.h"

constexpr int EPD_LINE_SIZE = 4096;  // a line of 4095 characters and its end

// Reads one line without its line end (a CR before it goes too) into line (size bytes): 1, or
// 0 at the end of the file. A longer line is read to its end and dropped with a message: -1,
// line empty.
int read_epd_text(FILE* f, char* line, int size);
// From the line already in line (line_size bytes), reads on until a record ends: its text (at
// most len - 1 characters) into text, its position line into fen (line_size bytes, unless fen
// is null). Each line passed over adds 1 to *skipped. Returns 1 when a record ended, 0 at the
// file's end.
int read_epd_line(FILE* f, int* skipped, char* line, int line_size, char* text, int len, char* fen);
// Reads the record beginning at line n (from 1) and sets *pos from it with epd_to_pos;
// its result, or -1 when the file ends first.
int read_epd_pos(FILE* f, int n, BOARD* pos, char* text, int len);
