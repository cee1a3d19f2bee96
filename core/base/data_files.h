// Data files: looked up under their plain name, then in the program's directory.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int PROGRAM_DIR_SIZE = 1024;
constexpr int DATA_PATH_SIZE = 1024;  // longest joined path tried, with its end
extern char program_dir[PROGRAM_DIR_SIZE];   // directory of the program file, with its last separator
extern char program_name[PROGRAM_DIR_SIZE];  // the program file's name up to its first '.', upper case

// Sets program_dir and program_name from the program's own path (argv0, or the running file's
// when argv0 names none). Every program calls it first, so data files are found from anywhere.
void set_program_path(const char* argv0);

// What stat_dir reports of a file.
struct FILE_STAT {
  int64_t size;   // bytes
  int64_t mtime;  // last modification, calendar seconds
  int64_t mtime_ns;  // last modification, nanoseconds since the epoch
};

// Opens a file as named, else as program_dir + name.
FILE* fopen_dir(const char* name, const char* mode);
// The status of name, else of program_dir + name; 0 on success.
int stat_dir(const char* name, FILE_STAT* st);
