// Input while the search runs: the keys of the console or the lines of a protocol.
#pragma once

constexpr int KEYS_LINE_SIZE = 160;

extern char keys_during_search[KEYS_LINE_SIZE];  // a line caught by a poll, run next by the interpreter
extern int got_key_during_search;                // its first character, 0 none
extern int stop_line_seen;                       // the poll took a "stop" line in this search

// True when input is waiting.
bool key_available();
// The next input character, 0..255 (0 also for a console key to ignore); -1 at the end of input.
int read_key();
// The console ponder search's keys: gathers what was typed, true when the typed line was
// ended (or the input ended). Until the front end sets it, any waiting key ends the search.
extern bool (*ponder_keys)();
