// Where the program lives: the directory and name of its own file.
#pragma once

#include <cstddef>

// Path of the running program: argv0 when it names a directory, else the kernel's link
// to the executable (a program started through PATH), else argv0 as it is.
void own_program_path(const char* argv0, char* out, size_t size);
