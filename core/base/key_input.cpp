#include "base/key_input.h"

#include "base/run_flags.h"
#include "system/input_reader.h"
#include "system/terminal.h"

char keys_during_search[KEYS_LINE_SIZE];
int got_key_during_search;
int stop_line_seen;

namespace {

// At the console on a terminal the keys come one at a time in key mode; otherwise (a pipe, a
// file, any protocol) the bytes are read as they come and the terminal is left alone.
bool console_keys() { return !protocol_mode && terminal_keys(); }

bool any_key_ends_ponder() { return key_available(); }

}  // namespace

bool (*ponder_keys)() = any_key_ends_ponder;

bool key_available() {
  if (console_keys()) {
    key_mode_enter();
    return input_byte_within(0);
  }
  return input_bytes_waiting() > 0 || input_line_waiting();
}

int read_key() {
  if (console_keys()) {
    key_mode_enter();
    return terminal_read_key();
  }
  return input_read_char();
}
