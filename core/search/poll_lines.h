// The lines that reach a search: which of them the search takes and answers, which end it
// and which wait for the command interpreter. A line the search does not take stays whole in
// the input until the interpreter reads it.
#pragma once

// A UCI search: "isready", "ponderhit", "debug on" and "debug off" are taken and answered (0);
// "stop", and a line beginning with 'G', a blank or '?', are taken and stop the search (1);
// any other line, and the end of input, end it (-1). In an analysis "." is answered too.
int poll_uci_lines();

// The engine's own search, on the lines that arrived since it last looked: 1 for "?" (move
// now); -1 for a line that ends the game or changes the position, and at the end of input;
// otherwise 0, every line waiting until after the move ("post" and "nopost" also count at once).
int poll_engine_lines();
// An analysis: "." is taken and answered with a "stat01" line (0); any other line and the end of
// input give -1; 0 when no line is waiting.
int poll_analysis_lines();
// True when line is word, blanks and a line end after it allowed.
bool line_is(const char* line, const char* word);
// "readyok", on standard output and in the log.
void answer_isready();
// "stat01: time nodes iteration moves-left moves" on standard output.
void print_stat01();
// The same line, when the number of root moves searched changed since the last one.
void print_stat01_on_change();
