// The diag section: each search process publishes the state of its search in one record.
#pragma once

#include <cstdint>

constexpr int DIAG_WORDS = 17;  // nodes, slots first filled, iteration, root moves, ply, 12 moves
constexpr int DIAG_MOVES = 12;
enum : int { DIAG_NODES = 0, DIAG_FILLED = 1, DIAG_ITERATION = 2, DIAG_ROOT_MOVES = 3, DIAG_PLY = 4, DIAG_LINE = 5 };

struct DIAG_RECORD {
  int32_t word[DIAG_WORDS];
};

extern DIAG_RECORD* diag_view;  // the records of both search processes; null until mapped
