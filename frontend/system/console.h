// The text console: whether a stream is one, and the cursor.
#pragma once

bool stdin_is_console();
bool stdout_is_console();
// Shows or hides the console cursor.
void show_cursor(int visible);
