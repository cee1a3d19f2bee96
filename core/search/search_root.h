// Root bookkeeping of the search that the move picker reads.
#pragma once

#include <cstdint>

constexpr int ROOT_MOVES = 256;

struct ROOT_RECORD {
  uint32_t nodes_iteration;  // nodes spent on the move in the current iteration
  uint32_t nodes_total;      // nodes spent on it in the whole search
  int lost;                  // the move loses by mate
  int value;                 // its value when last searched
};
extern ROOT_RECORD root_records[ROOT_MOVES];  // parallel to the root moves, by move-list index
extern int redo_two_moves;                    // MFREDO resets only the first two root moves
