// Files that are written whole: a file that replaces another is written beside it and takes
// its name only after a clean close; an appended file reports a failed write.
#pragma once

#include <cstdio>

constexpr int COMMIT_NAME_SIZE = 1100;  // a name and its ".tmp"

// Opens "<name>.tmp" for writing; its name goes to tmp_name (COMMIT_NAME_SIZE bytes).
FILE* open_replacing(const char* name, char* tmp_name);
// Closes the file and renames it to name. On any error the temporary file is removed, the
// target stays as it was, "Fehler beim Schreiben von %s!" is shown; false.
bool commit_replacing(FILE* f, const char* tmp_name, const char* name);
// Closes an appended file; false with the same message when a write failed.
bool close_appended(FILE* f, const char* name);
