// The hash-book builder: every position of a PGN file or a foreign book goes into one of two
// tables by the side to move, which are written compacted and sorted as "%s.hbl" and "%s.hbd".
#pragma once

#include "books/hash_book.h"

// Command pgn2hash: builds a hash book, then sets the game position back to the start of the
// game record (which holds the last game or line read).
void pgn2hash();
// The builder: asks for the input, the book's name, the ply limit and the table size.
void make_hashbook();
// The book's order: keycmp of the two keys (high word first, unsigned): -1, 0 or 1.
int cmp_hashbook_entry(const HASHBOOK_ENTRY* a, const HASHBOOK_ENTRY* b);
