// The menu of time controls and how one of its rows is applied.
#pragma once

struct LEVEL_ENTRY {
  const char* text;  // shown in the level menu
  int moves;         // 0 all moves, 1 fixed seconds per move, else moves per period
  int time;          // minutes, or seconds when moves is 1
};

constexpr int LEVEL_ROWS = 16;
extern LEVEL_ENTRY level_table[LEVEL_ROWS + 1];  // ended by a row of zeros; row 0 is the working row

extern int level;                // chosen row; every game start applies it
extern int move_limit1;          // move number of the first time control
extern int first_period_time;    // time of the first period
extern int level_extra_seconds;  // seconds part of an xboard base time "M:S"
extern int level_increment;      // increment of the xboard level line

// Applies a row of the level table to the clock.
void set_level(int row);
