// Which program the front end runs in: MirkolUCI or the older console edition msmirkol.
// main sets it once, before anything else, and it is read-only afterwards.
#pragma once

struct COMMAND_ENTRY;

enum : int { EDITION_MIRKOLUCI = 0, EDITION_OLD_CONSOLE = 1 };

// Chooses the edition and the command rows only it has (ended by a row of zeros, or null).
void set_edition(int edition, const COMMAND_ENTRY* extra_commands);
// The edition chosen; EDITION_MIRKOLUCI until set.
int edition();
// The edition's own command rows, or null.
const COMMAND_ENTRY* edition_commands();
