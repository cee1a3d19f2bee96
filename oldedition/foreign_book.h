// Foreign opening books: move trees of 2-byte records in the ".fbk", Genius (".bok", ".cgs")
// and ChessMaster (".obk") formats, read line by line into the game record.
#pragma once

#include <cstdio>

#include "base/types.h"

enum class BookInput { PGN, FBK, GENIUS, CHESSMASTER };

constexpr int FOREIGN_LINE_MAX = MAX_PARTIEZUEGE - 1;  // longest line the game record holds

// The kind of an input file by the extension of its file-name part (from its last '.',
// compared exactly); PGN for any other extension or none.
BookInput book_input_kind(const char* name);
// Reads and checks a Genius or ChessMaster header; false after its message. Other kinds have
// no header.
bool foreign_header_ok(FILE* f, BookInput kind, const char* name);

// Takes a line that stands in the game record (plies 1 .. plies), with the weight of each
// ply's move in weights[1 .. plies]; false stops the reading.
using ForeignLineSink = bool (*)(int plies, const int* weights);

struct FOREIGN_COUNTS {
  int lines;   // lines completed
  int errors;  // lines dropped for an illegal move, and a line too long to follow
};

// Walks the book's line tree from the records after the header: every complete line is played
// from the start position and, when legal, handed to sink. An unfinished line at the end is
// dropped. False when sink stopped the walk.
bool load_foreignbook(FILE* f, const char* name, BookInput kind, ForeignLineSink sink, FOREIGN_COUNTS* counts);
