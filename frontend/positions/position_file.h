// The position writer: ".pos" records, titled records of collections and EPD lines.
#pragma once

#include "positions/position_source.h"

extern char last_pos_file[POS_NAME_SIZE];  // the last file appended to, offered as the default
extern char last_comment[POS_NAME_SIZE];   // the last comment written

// Writes the current position with its target moves. Without a name it asks for the file, the
// position's name, the solution and a comment; with one it writes silently (mode "w") with the
// comment "Letzte Position". A failed write is shown and logged.
void write_position(const char* name);
// Command F: the position to a file, then the board again.
void io_F();
