// The command table that command_loop dispatches the first word of a line through.
#pragma once

#include "edition.h"

struct COMMAND_ENTRY {
  const char* name;    // matched exactly against the first word
  const char* help;    // empty: left out of the help listing
  int stop_pondering;  // a pending ponder search is ended before the handler runs
  int ends_loop;       // command_loop returns after the handler
  void (*handler)();
  unsigned editions = IN_BOTH;  // the editions that have the row
};

constexpr int COMMAND_ROWS = 98;  // MirkolUCI's 97 commands and the older edition's pbfreq row
extern const COMMAND_ENTRY command_table[COMMAND_ROWS + 1];  // ended by a row of zeros

// The command rows of this edition: the table's rows it has, then its own rows (set_edition).
// Row k of them, or null past the last.
const COMMAND_ENTRY* edition_command(int k);
// How many commands this edition has.
int command_count();
// Row of the command named exactly word, or -1.
int find_command(const char* word);
// The row find_command named.
const COMMAND_ENTRY& command_row(int row);
