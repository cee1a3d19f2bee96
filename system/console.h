// The text screen of the console: whether a stream is a terminal, and the cursor, clearing and
// colour primitives. The primitives write ECMA-48 sequences, and only in the screen form;
// otherwise (a pipe, a file, a dumb terminal, a protocol) they write nothing.
#pragma once

#include <cstddef>

bool stdin_is_console();
bool stdout_is_console();

// Decides once whether the screen is drawn: console mode, standard output a terminal and TERM
// set and not "dumb". Later calls change nothing.
void decide_screen_form(bool console_mode);
// True in the screen form.
bool screen_form();
// The rows of the terminal on standard output, asked anew at each call; fallback when it says
// nothing (not a terminal).
int terminal_rows(int fallback);

// Screen output is gathered and written with one write: at the end of the outermost batch, or
// at once outside a batch. Earlier output of stdout is flushed first.
void screen_batch_begin();
void screen_batch_end();
struct SCREEN_BATCH {
  SCREEN_BATCH() { screen_batch_begin(); }
  ~SCREEN_BATCH() { screen_batch_end(); }
};
void screen_write(const char* text, size_t n);
void screen_puts(const char* text);
void screen_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Puts the cursor at (column, row), both counted from 0.
void goto_xy(int column, int row);
// Blanks the whole screen; the cursor stays.
void clear_screen();
// Blanks from the cursor to the end of its row.
void clear_eol();
// Blanks from the cursor to the end of the screen.
void clear_eos();
void reverse_video();
void normal_video();
// Shows or hides the cursor.
void show_cursor(int visible);
// Moves the cursor one column to the left.
void cursor_left();

// Writes the bytes straight to standard output (stdio's buffer is not flushed first): safe in
// a signal handler.
void write_stdout(const char* p, size_t n);

// Rings the terminal's bell: a BEL when standard output is a terminal, else nothing.
void terminal_bell();
