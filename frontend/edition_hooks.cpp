/*
 * Provides the do-nothing operations and starts both tables with them, so these slots can be
 * called without a null test.
 */
#include "edition_hooks.h"

namespace {

bool no_line(char*, int) { return false; }
int no_keyline() { return -1; }
void nothing() {}
bool no() { return false; }
void no_move(MOVE) {}

// Filled by position, so the order must follow the struct's members.
constexpr EDITION_HOOKS DEFAULT_EDITION_HOOKS = {no_line, no_keyline, nothing, no, nothing, no, no_move, nothing};
constexpr RECORD_HOOKS DEFAULT_RECORD_HOOKS = {nothing, nothing, nothing};

}  // namespace

EDITION_HOOKS edition_hooks = DEFAULT_EDITION_HOOKS;
RECORD_HOOKS record_hooks = DEFAULT_RECORD_HOOKS;

void reset_edition_hooks() {
  edition_hooks = DEFAULT_EDITION_HOOKS;
  record_hooks = DEFAULT_RECORD_HOOKS;
}
