// Weighing the legal moves of the game position in the books.
#pragma once

#include <cstdint>

constexpr int BOOK_LIST_SIZE = 256;  // moves of one book listing
constexpr int MAX_AVOIDED = 10;      // questionable book moves the avoid list takes

// A move's weight in a book: 0 not in it, negative questionable, else the count; and the
// text line of its position (0 for the hash book).
struct BOOK_WEIGHT {
  int weight;
  int lino;
};

// Total material of the game position (both sides, pawn 64).
int game_material();
// The weight of legal move i of zugliste in the main book, or in the hash book while the
// switch bzh is on; repetition: a move back into a game position weighs 0.
BOOK_WEIGHT weigh_book_move(int i, bool repetition);
