/*
 * Runs the FEN reader with the display hook swapped for one that keeps the message in a static
 * buffer, then restores the hook. Both are shared state, so calls must not overlap.
 */
#include "notation/fen.h"

#include <cstdio>
#include <cstring>

#include "base/display_hooks.h"
#include "notation/fen_epd.h"

namespace {
char last_message[128];
void keep_message(const char* text) { std::snprintf(last_message, sizeof last_message, "%s", text); }
}  // namespace

int read_fen(const char* text, BOARD* out, char* err, int err_size) {
  auto shown = display_hooks.show_message;
  display_hooks.show_message = keep_message;
  last_message[0] = 0;
  int r = fen_to_pos(text, out);
  display_hooks.show_message = shown;
  if (r != 0 && err && err_size > 0) {
    last_message[std::strcspn(last_message, "\n")] = 0;
    std::snprintf(err, size_t(err_size), "%s", last_message);
  }
  return r;
}
