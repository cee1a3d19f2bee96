// Which program the front end runs in: MirkolUCI or the older console edition msmirkol. main sets
// it once, before anything else (with the core's values, base/edition.h); read-only afterwards.
#pragma once

#include "base/edition.h"

struct COMMAND_ENTRY;

// Edition bits of the rows of the command and switch tables.
enum : unsigned { IN_MIRKOLUCI = 1u << EDITION_MIRKOLUCI, IN_OLD_CONSOLE = 1u << EDITION_OLD_CONSOLE };
constexpr unsigned IN_BOTH = IN_MIRKOLUCI | IN_OLD_CONSOLE;

// Chooses the edition and the command rows only it has (ended by a row of zeros, or null), and
// puts the settings whose defaults differ to the edition's defaults.
void set_edition(int edition, const COMMAND_ENTRY* extra_commands);
// The edition chosen; EDITION_MIRKOLUCI until set.
inline int edition() { return EDITION.edition; }
// This edition's bit.
inline unsigned edition_bit() { return 1u << EDITION.edition; }
// The edition's own command rows, or null.
const COMMAND_ENTRY* edition_commands();
