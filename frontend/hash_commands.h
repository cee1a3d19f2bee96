// The hash-table commands: clearing the tables and their dumps.
#pragma once

void io_ihash();     // ihash: clear the tables and load the learning file
void io_hashsave();  // hashsave: write "hash.dmp" and "phash.dmp"
void io_hashload();  // hashload: read them back
