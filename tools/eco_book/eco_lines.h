// The opening lines of a PGN file of named openings (ECO code, opening and variation tags),
// each played through the engine's own PGN reader from the start position.
#pragma once

#include <string>
#include <vector>

#include "base/types.h"

struct ECO_LINE {
  int source_line = 0;  // line of the file where the game begins
  std::string eco, opening, variation;
  std::vector<MOVE> moves;  // legal moves from the start position
  std::string end_epd;      // the four EPD fields of the position after the last move
};

struct ECO_FILE {
  std::vector<ECO_LINE> lines;        // the games that parse, in file order
  std::vector<std::string> problems;  // one text for each game left out
};

// Reads every game of the file (engine tables set up before). A game with a move that is no
// legal move, a bad tag or no moves is named in problems and left out. False when the file
// cannot be opened.
bool read_eco_file(const char* path, ECO_FILE* out);
// The opening's name: "Opening, Variation", or the opening alone.
std::string eco_name(const ECO_LINE& line);
