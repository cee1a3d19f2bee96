// The one place where the program reads input lines: the line reader ICS_input, the key
// gathering of edit_keyline and the command loop that dispatches each line.
#pragma once

#include "base/types.h"

constexpr int INPUT_LINE_SIZE = 10000;  // longest line read, with its end
constexpr int PROMPT_SIZE = 1024;
constexpr int SUMMARY_LINE_SIZE = 132;  // summary_line stays below this

extern int keylen;                         // characters gathered in keybuffer
extern int keyline_done;                   // edit_keyline ended the typed line
extern char ics_line[INPUT_LINE_SIZE + 1]; // protocol modes: the last line read, with its line end
extern char command_word[INPUT_LINE_SIZE]; // first word of the line being dispatched
extern char prompt_text[PROMPT_SIZE];
extern int screen_lines;                   // listing lines that a command left on the screen
extern char summary_line[SUMMARY_LINE_SIZE];
extern int input_line_length;              // bytes of the last line read, NUL bytes included

// Reads one line. format: "all" (the whole line into out, at most maxlen - 1 characters and
// its line end), "any" (nothing kept), "%s" (the first word, at most maxlen - 1 characters),
// "%d" (an int) or "%ld" (a long). A line that does not fit the format is asked again.
// The end of standard input ends the program with exit code -1.
void ICS_input(const char* prompt, const char* format, void* out, int maxlen);
// Asks with "%ld" until the answer lies in lo..hi.
long ask_number(const char* prompt, long lo, long hi);
// Gathers waiting keys into keybuffer; 1 when the line was ended.
int edit_keyline();
// Reads and dispatches lines until a move was typed (from-square differs from to-square in
// *move), go_moves became non-zero or a command ended the loop.
void command_loop(MOVE* move);
// Appends text to summary_line when the result stays below SUMMARY_LINE_SIZE characters.
void append_summary(const char* text);
