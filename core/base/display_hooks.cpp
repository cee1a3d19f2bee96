/*
 * Gives the display table a do-nothing function for each slot, so callers can use a slot without
 * testing it for null. show_and_log_line goes through the current table and then to the main log.
 */
#include "base/display_hooks.h"

#include "base/log_streams.h"

namespace {
void none() {}
void text_none(const char*) {}
void text_int_none(const char*, int) {}
void int_none(int) {}
void int_int_none(int, int) {}
void int3_none(int, int, int) {}
void long_none(long) {}
void moves_none(const MOVE*, int) {}
void move_none(MOVE) {}
void eval_none(const EVAL_BREAKDOWN*) {}

// The entries are positional and follow the slot order of DISPLAY_HOOKS; a slot added at its end
// without an entry here would be null.
constexpr DISPLAY_HOOKS silent_hooks{none,      text_none, none,          text_int_none, int_none,   none,      int_int_none,
                                int_none,  none,      none,          none,          int_none,   long_none, none,
                                int_none,  text_none, moves_none,    none,          eval_none,  none,      text_none,
                                moves_none, move_none, int_none,     int_none,      none,       none,      int3_none};
}  // namespace

DISPLAY_HOOKS display_hooks = silent_hooks;

void install_silent_display_hooks() { display_hooks = silent_hooks; }

void show_and_log_line(const char* text) {
  display_hooks.show_message(text);
  log_printf("%s\n", text);
}
