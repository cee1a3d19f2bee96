// Files by name, with "NUL" standing for the null device.
#pragma once

#include <cstdio>

// Opens a file; the name "NUL" (any case) opens the null device.
FILE* open_file(const char* name, const char* mode);
// True when the name stands for the null device.
bool is_null_device(const char* name);
// Deletes a file; false when it could not be deleted.
bool delete_file(const char* name);
