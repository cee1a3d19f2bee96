/*
 * Tries the plain name first; with program_dir empty, a failure there returns null.
 */
#include "data_files.h"

#include <string>

char program_dir[PROGRAM_DIR_SIZE];

FILE* fopen_dir(const char* name, const char* mode) {
  if (FILE* f = std::fopen(name, mode)) return f;
  if (!program_dir[0]) return nullptr;
  std::string path = std::string(program_dir) + name;
  return std::fopen(path.c_str(), mode);
}
