/*
 * Finds the executable's path, cutting it to the caller's buffer.
 */
#include "system/program_path.h"

#include <unistd.h>

#include <cstring>

void own_program_path(const char* argv0, char* out, size_t size) {
  if (size == 0) return;
  out[0] = 0;
  if (!argv0) argv0 = "";
  if (!std::strchr(argv0, '/')) {
    ssize_t n = readlink("/proc/self/exe", out, size - 1);
    if (n > 0) {
      // readlink writes no NUL; the size - 1 above leaves room for it.
      out[n] = 0;
      return;
    }
  }
  std::strncpy(out, argv0, size - 1);
  out[size - 1] = 0;
}
