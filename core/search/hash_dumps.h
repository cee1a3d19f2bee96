// The dumps of the transposition table ("hash.dmp") and of the pawn hash ("phash.dmp"), on a
// file the caller opened as a byte file. A dump loads only into a table of the same size.
#pragma once

#include <cstdio>

// Header: size index, entry count, probes, FS (signed 32 bits each); then the lite table's
// entries, then the dark table's, as they lie in memory.
void dump_hash(FILE* f);
void load_hash(FILE* f);
// Header: size index, entry count; then the pawn hash's entries.
void dump_phash(FILE* f);
void load_phash(FILE* f);
// Entries of the pawn hash, 0 without one.
long pawn_entries();
