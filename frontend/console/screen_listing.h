// Listings below the message row: help, swi and var. In the screen form a page fills the rows
// from the one below the message row down to the last but two of the terminal (of the 25-row
// screen at most); "<Press Return>" stands on the row after the page, so the Return that the
// terminal echoes lands on the last row without a scroll, and the page's rows are cleared when
// the listing goes on or ends. Without the screen form the lines are printed one after another,
// with a wait after every fixed number of them.
#pragma once

extern int screen_lines;  // listing lines that a command left on the screen

// Starts a listing. page_lines: the lines between two waits without the screen form (0: no
// waits there).
void listing_begin(int page_lines);
// One line of the listing (without its line end), after a wait when the page is full.
void listing_line(const char* text);
// "<Press Return>" after the last line, then the listing and the message line cleared.
void listing_wait_end();
// Clears the listing and the message line at once.
void listing_clear();
// Ends the listing and leaves its last page until the next command clears it.
void listing_leave();
