// Input while the search runs: the keys of the console or the lines of a protocol.
#pragma once

constexpr int KEYS_LINE_SIZE = 160;

extern char keys_during_search[KEYS_LINE_SIZE];  // a line caught by a poll, run next by the interpreter
extern int got_key_during_search;                // its first character, 0 none
extern int stop_line_seen;                       // the poll took a "stop" line in this search

// One more source of waiting input that counts like a pressed key (the older edition's move
// file); answers false until an edition sets it.
extern bool (*extra_input_waiting)();

// True when input is waiting.
bool key_available();
// The next input character; -1 at the end of input.
int read_key();
