// The position editor: a position typed square by square, read from a position file, a
// collection or an EPD file, or sent by an interface in edit mode; commands E and edit.
#pragma once

// Enters a position into board; with ask_file it first offers to read one from a file.
// 1 with the new position, 0 when cancelled (the old position is back).
int edit_position(int ask_file);
// Command E: enter a position, the game restarts from it, optionally as a mate search.
void io_E();
// Command edit: edit the position (the interface's edit mode in the protocol modes).
void io_edit();
