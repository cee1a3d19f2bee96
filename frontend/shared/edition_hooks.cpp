/*
 * Keeps the two global tables of function pointers through which the front end calls its optional
 * extras. Each slot starts with a function of the right signature, so callers can call through it
 * without a null test.
 */
#include "shared/edition_hooks.h"

#include "base/game_record.h"
#include "search/search_driver.h"
#include "shared/game_state.h"

namespace {

bool no_line(char*, int) { return false; }
int no_keyline() { return -1; }
void nothing() {}
bool no() { return false; }
bool yes() { return true; }
void no_move(MOVE) {}
int no_step(MOVE*, VALUE*) { return 0; }
void no_dumps(bool) {}
void no_text(FILE*) {}
int zero() { return 0; }
int no_rows(const VARIABLE_ENTRY*, int) { return 0; }

// Filled by position, so the entries must follow the field order of EDITION_HOOKS; many slots
// share a signature, and a swapped pair would still compile. The search slot holds the real
// search.
constexpr EDITION_HOOKS DEFAULT_EDITION_HOOKS = {
    no_line, no_keyline, nothing, no,      nothing, no,       no_move, nothing, nothing, nothing,
    search,  yes,        no_step, nothing, no_dumps, no_text, no_text};
constexpr GUI_HOOKS DEFAULT_GUI_HOOKS = {
    zero,    nothing, nothing, nothing, nothing, nothing, nothing, nothing, no_move, nothing,
    nothing, nothing, nothing, nothing, nothing, nothing, nothing, nothing, nothing, nothing,
    nothing, nothing, nothing, nothing, nothing, no_rows, nothing};

}  // namespace

EDITION_HOOKS edition_hooks = DEFAULT_EDITION_HOOKS;
GUI_HOOKS gui_hooks = DEFAULT_GUI_HOOKS;

void notify_record_position() {
  if (zugnr < game_end) gui_hooks.can_forward_hook();
  else gui_hooks.at_end_hook();
  // Tested apart from the end: with zugnr and game_end both 1, at_end_hook and at_start_hook both
  // run.
  if (zugnr <= 1) gui_hooks.at_start_hook();
}

void reset_edition_hooks() {
  edition_hooks = DEFAULT_EDITION_HOOKS;
  gui_hooks = DEFAULT_GUI_HOOKS;
}
