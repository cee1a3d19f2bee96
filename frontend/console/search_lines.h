// The search status lines: each search process's iteration, root moves searched, node count
// and the line of moves it is searching, on the console (rows 20 and 21) and as the "info
// string" lines of the UCI option "Debug PV".
#pragma once

#include <cstdint>

#include "base/types.h"

constexpr int CONSOLE_LINE_PLIES = 9;  // plies after the root move shown on the console
constexpr int UCI_LINE_PLIES = 12;
constexpr int SEARCH_LINE_SIZE = 256;

struct SEARCH_LINE {
  long nodes;
  int iteration, root_moves;
  int count;                        // moves of the line
  MOVE moves[UCI_LINE_PLIES + 1];
};

// The own search: the root move and the moves of plies 1 .. min(jntk, cap).
void own_search_line(int cap, SEARCH_LINE* line);
// A diag record of DIAG_WORDS words (maybe torn): the ply clamped to 0..11 and capped; the line
// ends at a zero word or a square beyond the board; nothing is read past the record.
void record_search_line(const int32_t* words, int cap, SEARCH_LINE* line);
// The text: "%2d/%2d %10ld " when prefixed, then each move's 7-character text.
void format_search_line(const SEARCH_LINE& line, bool prefix, char* out, int size);

// The console form: drawn at row 20 (and the worker's at row 21) while two processes search
// and switch swsmppv is on; nothing in the protocol modes.
void console_search_lines();
// The UCI form: while Debug PV is on, at most once a second, and only when a line changed.
void uci_search_lines();
// The UCI lines as they stand now, printed when one changed (without the once-a-second limit).
void uci_search_lines_now();
// Hands both forms to the search polls.
void install_search_lines();
