// The one place where the program reads input lines: the line reader ICS_input (from the
// command file or standard input, with the console's ponder search while a line is typed) and
// the key gathering of edit_keyline.
#pragma once

constexpr int INPUT_LINE_SIZE = 10000;  // longest line read, with its end
constexpr int PROMPT_SIZE = 1024;

extern int keylen;                         // characters gathered in keybuffer
extern int keyline_done;                   // edit_keyline ended the typed line
extern char ics_line[INPUT_LINE_SIZE + 1]; // protocol modes: the last line read, with its line end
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
// True while lines come from standard input, not from a command file.
bool reading_stdin();
// Copies the first word of text into out (size bytes); false when there is none.
bool first_word(const char* text, char* out, int size);
