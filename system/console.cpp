#include "system/console.h"

#include <unistd.h>

#include <cstdio>

bool stdin_is_console() { return isatty(STDIN_FILENO) == 1; }
bool stdout_is_console() { return isatty(STDOUT_FILENO) == 1; }

void show_cursor(int visible) {
  if (!stdout_is_console()) return;
  std::fputs(visible ? "\x1b[?25h" : "\x1b[?25l", stdout);
  std::fflush(stdout);
}

void clear_eol() {
  if (!stdout_is_console()) return;
  std::fputs("\x1b[K", stdout);
  std::fflush(stdout);
}

void clear_eos() {
  if (!stdout_is_console()) return;
  std::fputs("\x1b[J", stdout);
  std::fflush(stdout);
}
