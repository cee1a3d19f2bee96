#include "base/key_input.h"

#include "system/input_reader.h"

char keys_during_search[KEYS_LINE_SIZE];
int got_key_during_search;
int stop_line_seen;

namespace {
bool nothing_waiting() { return false; }
}  // namespace

bool (*extra_input_waiting)() = nothing_waiting;

bool key_available() { return input_bytes_waiting() > 0 || input_line_waiting() || extra_input_waiting(); }

int read_key() { return input_read_char(); }
