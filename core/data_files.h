// Data files: looked up under their plain name, then in the program's directory.
#pragma once

#include <cstdio>

constexpr int PROGRAM_DIR_SIZE = 1024;
extern char program_dir[PROGRAM_DIR_SIZE];  // directory of the program file, with its last separator

// Opens a file as named, else as program_dir + name.
FILE* fopen_dir(const char* name, const char* mode);
