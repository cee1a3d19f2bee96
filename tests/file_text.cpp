/*
 * Reads a scratch file back through its own handle, flushing first so buffered output counts.
 */
#include "file_text.h"

std::string file_text(FILE* f) {
  if (!f) return "";
  std::fflush(f);
  long end = std::ftell(f);
  std::string text(size_t(end > 0 ? end : 0), '\0');
  std::rewind(f);
  text.resize(std::fread(text.data(), 1, text.size(), f));
  std::fseek(f, 0, SEEK_END);
  return text;
}
