// The PGN book tools: testpgn reports the faulty games of PGN files, bookpgn turns the games of
// PGN files into the lines of a text opening book.
#pragma once

#include <cstdio>

// Command testpgn ("pruefe PGN-Datei").
void testpgn();
// Command bookpgn ("PGN-Datei->Buch").
void bookpgn();
// Writes plies 1 .. plies of the game record as one book line after its "!K" line; long lines
// go on after the continuation token.
void write_book_line(FILE* book, int plies);
