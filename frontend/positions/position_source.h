// Where the position editor finds a position by name: position files, titled positions in
// collections (".pos", ".pst", ".tps"), and the label a test position takes from its name.
#pragma once

#include <cstdio>

constexpr int POS_NAME_SIZE = 1024;  // names of position files, with the end
constexpr int POS_LINE_SIZE = 2048;  // the part of a record line that is kept
constexpr int POSITION_LABEL_SIZE = 5;  // four characters and the end

extern char pos_file_name[POS_NAME_SIZE];    // the file the editor read the position from, "" typed
extern char collection_file[POS_NAME_SIZE];  // the collection of the last titled position found

// The test position: its number and label in the summary, and the points it can give.
extern int position_number;
extern int position_points;                      // 1 by default
extern char position_label[POSITION_LABEL_SIZE];  // four blanks until a label was taken

// Opens a position for reading, trying n, n + ".pos", "pos/" + n, "pos/" + n + ".pos", then the
// same four names as titled positions in collections; then all of it again with '\' read as
// '/'. The stream stands at the record; the name that opened goes to opened (size bytes).
FILE* open_position_file(const char* n, char* opened, int size);
// The titled position path (title: the part after the last '/' or '\') in the last collection,
// then in the path without its extension plus ".pos", ".pst", ".tps", then with the last
// character cut while the characters cut are digits; the stream stands after the title line.
FILE* find_titled_position(const char* path);
// Whether the line is the title line "P", blanks, title, then a blank or the line's end.
bool is_title_line(const char* line, const char* title);

// Reads one line without its line end (CR LF too) into line (size bytes); the rest of a longer
// line is read and dropped. 1 a line, 0 at the end, -1 a line with bytes that no text holds.
int read_record_line(FILE* f, char* line, int size);

// The label and number of a test position from its file name and the command file's name.
void take_position_label(const char* file_name);
