// The glue between the engine and the EPD Kit: set-up from the tablebase directory, the probe of
// a search position, the commands tblimit and tbpath, and the lists of the Nalimov tables a
// search found or missed.
#pragma once

#include <cstdio>

constexpr int EPD_TBPATH_SIZE = 256;
extern char epd_tbpath[EPD_TBPATH_SIZE];  // the kit's tablebase directory (TBPATH, tbpath)
extern int EGTBlimit;                     // the kit is asked for at most this many men (0..5)
extern int epdkit_on;                     // the kit is set up and in use

// Sets the kit up from epd_tbpath and reports how many table files it found.
void epdglue_init();
// The kit's value of the search position at ply (side to move side), on the engine's scale: 1 and
// *value, or 0 (and *value 0) without one.
int epdglue_probe(int ply, int side, int* value);
// Releases the kit.
void epdglue_term();
// The kit's score r of the position at ply as an engine value (mates clamped so that they stay
// mates after the node's ply adjustment).
int epdglue_value(int r, int ply);

// Start-up: TBPATH (or tbpath) and TBLIMIT (or tblimit) from the environment.
void epdglue_startup();
// Farewell: releases the kit when it is in use.
void epdglue_goodbye();
// The commands (T)able(B)ase(Limit) and (T)able(B)ase(Path).
void tblimit();
void tbpath();

constexpr int NTB_LIST_ROWS = 100;
// Empties both lists.
void ntb_list_reset();
// Counts one Nalimov probe of the material counts (White's P N B R Q, then Black's) in the found
// list or the missing list.
void ntb_list_count(const int counts[10], int found);
// The lists are printed (and so worth counting) only while the game's ply counter is below 11.
bool ntb_lists_wanted();
// Prints both lists when they are wanted.
void ntb_list_print(FILE* out);
// The material text of ten counts ("krrpkr"); one static buffer.
const char* ntb_matstr(const int counts[10]);
