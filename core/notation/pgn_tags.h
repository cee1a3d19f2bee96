// The tag section of a PGN game.
#pragma once

#include <cstdio>

constexpr int PGN_TAG_COUNT = 9;
constexpr int PGN_VALUE_SIZE = 128;  // each tag value, longer ones cut
constexpr int GAMEINFO_SIZE = 80;    // the one-line description of a game

// One row of the tag table: Event, Site, Date, Round, White, Black, Result, SetUp, FEN.
struct PGN_TAG {
  const char* name;
  char* value;
  int weight;  // the six roster tags each count 1
};
extern PGN_TAG pgn_tags[PGN_TAG_COUNT];

// Reads one game's tags from line (the game's first line, maxlen bytes) on; leaves the first
// movetext line in line, the description in gameinfo (GAMEINFO_SIZE bytes), and in *fen the
// FEN tag's value when SetUp or FEN was given, else null. 0, or -1 (logged) on an error.
int getgameinfo(FILE* f, char* line, char* gameinfo, char** fen, int maxlen);
