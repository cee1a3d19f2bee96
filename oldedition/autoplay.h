// Autoplay by file: two programs play a match against each other through two move files in a
// directory both reach. Each writes its moves into its own file and reads the other's moves
// from the other file in place of the keyboard; colours alternate from game to game and each
// finished game is saved as PGN.
#pragma once

#include <cstdio>

#include "base/types.h"
#include "tool_prompts.h"

constexpr int AUTO_DIR_MAX = 80;   // characters of the directory
constexpr int AUTO_LINE_MAX = 79;  // characters of a move-file line, without its line end
constexpr int AUTO_POLL_MS = 20;   // pause between two looks at the opponent's file
constexpr int AUTO_WAIT_SECONDS = 60;  // a silent opponent resigns after this (plus a move's time)

struct AUTOPLAY_STATE {
  int on;            // set by autofile, never cleared
  int games;         // games of the match
  int game;          // the match's current game, from 1
  int start_colour;  // the engine's colour in game 1 (0 White, 1 Black)
  char dir[AUTO_DIR_MAX + 1];
  char ownfile[AUTO_DIR_MAX + 16];  // "%s/weiss.zug" or "%s/schwarz.zug": written here
  char oppfile[AUTO_DIR_MAX + 16];  // the other one: read and deleted here
  char gamefile[TOOL_NAME_SIZE];    // base name of the game files "%s.%03d"
  FILE* opp;                        // oppfile while it is being read
  unsigned empty_reads;             // reads that found no complete line
  int word_end;                     // end of the first word of the line taken
  long wait_start;                  // calendar second the waiting for a line began, 0 none
  int resigned;                     // this game's engine move became "resign"
  int clock_on;                     // the match's clock as the last game left it: running,
  int fixed_seconds;                // or off with these seconds a move (0: none, a node limit)
};
extern AUTOPLAY_STATE autoplay;

// Command autofile ("AutoPlay by File"): asks for the match and switches the mode on.
void autofile();
// Writes the engine's move into ownfile: the squares and the promotion piece's letter.
void autowritemove(MOVE move);
// Writes the finished game as PGN into "%s.%03d" with the game's number.
void autowritefile(int game);
// Writes "G" into oppfile, so that the next line this program reads is the command G.
void autogo();
// Writes "resign" into ownfile.
void autowriteresign();
// Opens oppfile for reading and keeps it; 1 when it exists.
int autoopenmove();
// Reads the line of the opened oppfile into keybuffer and closes it. 1 for a move, "G" or
// "resign" with its line end (the file is deleted); 0 when the line has no end yet (the file
// stays) or was not one of those (dropped with the file, and logged).
int autogetmove();
// Seconds without a line after which the opponent counts as having resigned: a minute and the
// longest a move may take at the current level.
long long autoplay_wait_seconds();
// Fills the edition hooks with the autoplay's routines.
void install_autoplay_hooks();
