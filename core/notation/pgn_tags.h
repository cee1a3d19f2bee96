// The tag section of a PGN game.
#pragma once

#include <cstdio>

constexpr int PGN_TAG_COUNT = 9;
constexpr int PGN_VALUE_SIZE = 128;  // each tag value, longer ones cut
constexpr int GAMEINFO_SIZE = 80;    // the one-line description of a game
constexpr int PGN_LINE_SIZE = 65536; // longest PGN line read whole, with its end

// What read_pgn_line found.
enum : int { PGN_LINE_END = 0, PGN_LINE_OK = 1, PGN_LINE_TOO_LONG = -1 };

// One row of the tag table: Event, Site, Date, Round, White, Black, Result, SetUp, FEN.
struct PGN_TAG {
  const char* name;
  char* value;
  int weight;  // the six roster tags each count 1
};
extern PGN_TAG pgn_tags[PGN_TAG_COUNT];

// Reads one line of a PGN file into line (size bytes) with its line end, as fgets does. A line
// that does not fit is read over whole, logged and given as an empty line with PGN_LINE_TOO_LONG.
int read_pgn_line(FILE* f, char* line, int size);
// Reads one game's tags from line (the game's first line, maxlen bytes) on; leaves the first
// movetext line in line, the description in gameinfo (GAMEINFO_SIZE bytes), and in *fen the
// FEN tag's value when SetUp or FEN was given, else null. 0, or -1 (logged) on an error.
int getgameinfo(FILE* f, char* line, char* gameinfo, char** fen, int maxlen);
