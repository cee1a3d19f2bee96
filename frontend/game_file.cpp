/*
 * Answers a load request with one shown and logged message; the name is cut to 100 characters so
 * the text fits.
 */
#include "game_file.h"

#include <cstdio>

#include "base/display_hooks.h"
#include "base/log_streams.h"

void load(const char* name, const char*) {
  char text[160];
  std::snprintf(text, sizeof text, "load %.100s: nicht verfuegbar", name);
  display_hooks.show_message(text);
  log_printf("%s\n", text);
}
