// The on/off switches: their table, toggling by name and the listing of command swi.
#pragma once

#include "commands/edition.h"
#include "search/search_limits.h"  // swre, swz, swshorttest
#include "search/search_vars.h"    // swrfpv, permbrain

struct SWITCH_ENTRY {
  const char* name;
  const char* help;     // empty: not listed by swi
  void (*on_change)();  // runs after the flag was flipped; null for none
  int stop_pondering;   // a pending ponder search is ended first
  int* flag;
  unsigned editions = IN_BOTH;  // the editions that have the row
  int asks = 0;                 // switching it on asks questions: at the console only
};

constexpr int SWITCH_ROWS = 32;
extern const SWITCH_ENTRY switch_table[SWITCH_ROWS + 1];  // ended by a row of zeros
// The switch rows only the older edition has, set by its main (ended by a row of zeros).
void set_edition_switches(const SWITCH_ENTRY* rows);
// The switch rows of this edition, the table's first; row k of them, or null past the last.
const SWITCH_ENTRY* edition_switch(int k);
// How many switches this edition has.
int switch_count();

// Switch flags that only the table and the configuration file read (the others live with the
// modules that read them).
extern int swrecapext;
extern int swmate;

// Row (of this edition's) of the switch named exactly word, or -1.
int find_switch(const char* word);
// Flips the switch of row i, runs its on-change routine and reports the new state.
void toggle_switch(int row);
// Command swi: lists the switches with their state.
void io_swi();
