// The text console: whether a stream is one, the cursor and clearing.
#pragma once

bool stdin_is_console();
bool stdout_is_console();
// Shows or hides the console cursor.
void show_cursor(int visible);
// Clears from the cursor to the end of its line (only on a console).
void clear_eol();
// Clears from the cursor to the end of the screen (only on a console).
void clear_eos();
