// The command table that command_loop dispatches the first word of a line through.
#pragma once

struct COMMAND_ENTRY {
  const char* name;    // matched exactly against the first word
  const char* help;    // empty: left out of the help listing
  int stop_pondering;  // a pending ponder search is ended before the handler runs
  int ends_loop;       // command_loop returns after the handler
  void (*handler)();
};

constexpr int COMMAND_COUNT = 97;
extern const COMMAND_ENTRY command_table[COMMAND_COUNT + 1];  // ended by a row of zeros

// Row of the command named exactly word, or -1; the edition's own rows follow the table's.
int find_command(const char* word);
// The row find_command named.
const COMMAND_ENTRY& command_row(int row);
