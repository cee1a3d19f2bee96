// The opening books as the game driver, the engine's move and the commands see them: the
// text book with its image, the tournament book, the key files and the hash book.
#pragma once

#include "base/types.h"

constexpr int NO_BOOK_LIMIT = 65535;   // book_limit before any book was read
constexpr int HASH_BOOK_LIMIT = 2688;  // book_limit while the hash book is on
constexpr int BOOK_NAME_SIZE = 1024;   // longest book name, with its end

extern int book_limit;    // no book is consulted below this material sum
extern int own_book_off;  // the UCI handshake set OwnBook false: no book for the run
extern int swrepairbook;  // write a corrected copy of the text book

// Switch flags of the books.
extern int swbook;  // book: opening book in use
extern int swbs, swbz, swbzh, swbec;

// The image name of a text book: the extension of the file-name part becomes ".bin", a name
// without one gets ".bin" appended, and a text named "*.bin" gets ".bin" appended, so that it
// is never its own image. False when the name does not fit into size characters.
bool book_image_name(const char* text, char* out, int size);

// Reads the tournament book and the main book named name; the switch book is on afterwards
// when a main book was loaded, and book_limit is its smallest material.
void open_book(const char* name);
// A book move for the game position (legal moves built before), or a word with the 0x400
// mark when there is none. Questionable moves get the mark and join the avoid list.
void get_book_move(MOVE* move);
// Lists the book moves of the game position with their weights.
void get_next_book();
// Chooses the key files "lang.key", "eco.key", "nic.key", or the book's "!K" lines.
void choose_key_files();
// Forgets the key-file choice and the texts found.
void reset_book_key();
// Shows the key text of the game position; 0 when one was shown, -1 when none.
int get_book_key();
