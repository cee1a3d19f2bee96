// The command table that command_loop dispatches the first word of a line through.
#pragma once

#include "commands/edition.h"

// What a command asks: a command that asks its questions through the command input would take
// an interface's next lines as its answers, so a protocol mode runs it not at all.
enum ASKS : int {
  ASKS_NOTHING = 0,
  ASKS_AT_CONSOLE,  // asks in every mode: it works only at the console
  ASKS_IN_UCI,      // reads the lines of its xboard form: not in UCI mode
};

struct COMMAND_ENTRY {
  const char* name;    // matched exactly against the first word
  const char* help;    // empty: left out of the help listing
  int stop_pondering;  // a pending ponder search is ended before the handler runs
  int ends_loop;       // command_loop returns after the handler
  void (*handler)();
  unsigned editions = IN_BOTH;  // the editions that have the row
  int asks = ASKS_NOTHING;
};

constexpr int COMMAND_ROWS = 100;  // MirkolUCI's 99 commands and the older edition's pbfreq row
extern const COMMAND_ENTRY command_table[COMMAND_ROWS + 1];  // ended by a row of zeros

// The command rows of this edition: the table's rows it has, then its own rows (set_edition).
// Row k of them, or null past the last.
const COMMAND_ENTRY* edition_command(int k);
// How many commands this edition has.
int command_count();
// True when the row's command would ask questions in the current protocol mode.
bool asks_in_protocol_mode(const COMMAND_ENTRY& c);
// Row of the command named exactly word, or -1.
int find_command(const char* word);
// The row find_command named.
const COMMAND_ENTRY& command_row(int row);
