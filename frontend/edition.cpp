/*
 * Holds the chosen edition and a pointer to its rows; the table is not copied and must outlive its
 * use.
 */
#include "edition.h"

namespace {

int chosen = EDITION_MIRKOLUCI;
const COMMAND_ENTRY* extra_rows = nullptr;

}  // namespace

void set_edition(int e, const COMMAND_ENTRY* extra_commands) {
  chosen = e;
  extra_rows = extra_commands;
}

int edition() { return chosen; }

const COMMAND_ENTRY* edition_commands() { return extra_rows; }
