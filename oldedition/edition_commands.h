// The command rows that only the older console edition has.
#pragma once

#include "command_table.h"

extern const COMMAND_ENTRY old_edition_commands[];  // ended by a row of zeros
