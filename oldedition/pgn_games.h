// The games of an opened PGN file, read one after the other into the game record for the
// book tools.
#pragma once

#include <cstdio>

struct PGN_WALK {
  FILE* f;
  const char* name;  // the file's name as the user gave it
  int maxplies;      // load_pgnfile's limit: at most maxplies - 1 plies are read
  int number;        // games read so far
  bool done;
};

// A walk over f from its start; the caller keeps and closes f.
void start_pgn_walk(PGN_WALK* w, FILE* f, const char* name, int maxplies);
// Reads the next game. False when the file holds no more; else *faulty when the reader found
// an error and *loaded when the game record holds the game (as far as it was read). A game
// after which the reader stands where it stood before ends the walk (it would come again).
bool next_pgn_game(PGN_WALK* w, bool* faulty, bool* loaded);
// The result of the last game's Result tag: 1 ("1-0..."), -1 ("0-1..."), else 0.
int pgn_tag_result();
// True when the last game's tags set up a position of their own (SetUp or FEN).
bool pgn_game_has_setup();
