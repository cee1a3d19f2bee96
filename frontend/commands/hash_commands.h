// The hash-table commands: clearing the tables and their dumps.
#pragma once

#include <cstdio>

void io_ihash();     // ihash: clear the tables and load the learning file
void io_hashsave();  // hashsave: write "hash.dmp" and "phash.dmp"
void io_hashload();  // hashload: read them back

// Opens one dump (plain name only) and runs the dump routine on it; the message when it fails.
void with_dump(const char* name, const char* mode, void (*run)(FILE*), const char* failure);
// Shows and logs that a table is missing.
void no_table(const char* text);
