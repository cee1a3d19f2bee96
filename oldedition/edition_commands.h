// The command and switch rows that only the older console edition has.
#pragma once

#include "commands/command_table.h"
#include "commands/switch_table.h"

extern const COMMAND_ENTRY old_edition_commands[];  // ended by a row of zeros
extern const SWITCH_ENTRY old_edition_switches[];   // ended by a row of zeros
extern int koord;                                   // switch koord: coordinates beside the board
