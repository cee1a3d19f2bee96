/*
 * Opens and deletes files by name; "NUL" opens /dev/null and is refused for deletion.
 */
#include "files.h"

#include <strings.h>

bool is_null_device(const char* name) { return name && strcasecmp(name, "NUL") == 0; }

FILE* open_file(const char* name, const char* mode) {
  if (!name) return nullptr;
  return std::fopen(is_null_device(name) ? "/dev/null" : name, mode);
}

bool delete_file(const char* name) { return !is_null_device(name) && std::remove(name) == 0; }
