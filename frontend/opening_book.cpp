/*
 * Behaves as if there were no book: opening one clears swbook, a move request yields MV_BAD and
 * the key request -1.
 */
#include "opening_book.h"

#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "switch_table.h"

int book_limit;

void open_book(const char* name) {
  log_printf("open_book(%s): no book reader yet\n", name);
  swbook = 0;
}

void get_book_move(MOVE* move) {
  *move = MV_BAD;
  display_hooks.show_book_moves(nullptr, 0);
}

void get_next_book() {}

int get_book_key() { return -1; }
