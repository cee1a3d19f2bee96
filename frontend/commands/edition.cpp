/*
 * Chooses the edition before applying the variable defaults, which depend on it, and keeps the
 * pointer to its extra rows.
 */
#include "commands/edition.h"

#include "commands/variable_table.h"

namespace {

const COMMAND_ENTRY* extra_rows = nullptr;

}  // namespace

void set_edition(int e, const COMMAND_ENTRY* extra_commands) {
  choose_edition(e);
  extra_rows = extra_commands;
  apply_variable_defaults();
}

const COMMAND_ENTRY* edition_commands() { return extra_rows; }
