// Files by name, with "NUL" standing for the null device.
#pragma once

#include <cstdio>

// Opens a file, close-on-exec; the name "NUL" (any case) opens the null device.
FILE* open_file(const char* name, const char* mode);
// True when the name stands for the null device.
bool is_null_device(const char* name);
// The file-name part of a path: what follows the last slash or backslash.
const char* file_part(const char* name);
// Keeps standard output to the calling thread until the process ends, so the last lines it
// writes are not interleaved with another thread's.
void hold_stdout();
// Deletes a file; false when it could not be deleted.
bool delete_file(const char* name);
// True when a file of that name exists.
bool file_exists(const char* name);
// Copies a file byte for byte, replacing the target; false on any error.
bool copy_file(const char* from, const char* to);
// Replaces the file to by the file from; false on an error.
bool replace_file(const char* from, const char* to);

// Reads one line of a stream without its line end into out (at most size - 1 characters); the
// rest of a longer line is dropped. False at the end of the stream. length, when given, gets
// the bytes kept, NUL bytes included.
bool read_bounded_line(FILE* f, char* out, int size, int* length = nullptr);
// Appends size bytes to the file (created when missing) in one write; 0, or -1 on an error.
int append_to_file(const char* name, const void* data, int size);
// True when the open stream and the file of that name are one file (same device and inode).
bool same_file(FILE* f, const char* name);
// Opens a file for reading when it can be read (a directory opens but cannot); null otherwise.
FILE* open_readable(const char* name);

// What read_text_line saw of a line.
enum : int { LINE_CUT = 1, LINE_BINARY = 2 };
// Reads one line without its line end (a CR before it goes too) into out (at most size - 1
// characters); the rest of a longer line is read and dropped. -1 at the end of the stream, else
// the LINE_ flags of the line: LINE_CUT when it was longer, LINE_BINARY when it holds bytes that
// no text holds (NUL and control characters other than tab, CR, form feed and ^Z).
int read_text_line(FILE* f, char* out, int size);
