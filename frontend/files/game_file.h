// Game files: the program's own ".gam" format and PGN, with the commands load and save.
#pragma once

#include <cstdio>

// Loads a game: the name, or asked for when it contains '*'. ext is not used.
void load(const char* name, const char* ext);
// Reads a ".gam" file into the game record; 0, or -1 when it is no game file. Never closes f.
int read_gam(FILE* f, const char* name);
// Writes the game record in the ".gam" format.
void write_gam(FILE* f);
void io_load();  // load
void io_save();  // save, SR
