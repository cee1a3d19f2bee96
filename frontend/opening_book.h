// The opening book as the game driver and the engine's move see it.
#pragma once

#include "base/types.h"

extern int book_limit;  // no book is consulted below this material sum

// Reads the book named name; the switch book is on afterwards when one was found.
// Not built yet: the switch stays off.
void open_book(const char* name);
// A book move for the game position, or a word with the 0x400 mark when there is none.
void get_book_move(MOVE* move);
// Shows the book moves of the game position.
void get_next_book();
// Shows the key text of the game position; 0 when one was shown, -1 when none.
int get_book_key();
