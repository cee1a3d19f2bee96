// The start-up file "mirkol.rc": one key, an equals sign and a value a line.
#pragma once

// Reads "mirkol.rc" (as named, then in the program's directory); values given on the
// command line win.
void read_rc_file();
// Applies one line of the file.
void apply_rc_line(const char* line);
