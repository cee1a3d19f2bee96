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

// The rows of a table (ended by a row without a name) and of its extra rows that this edition
// has, the table's first; ROOM holds them.
template <typename ROW, int ROOM>
struct EDITION_ROWS {
  int edition = -1;
  const ROW* extras = nullptr;
  const ROW* rows[ROOM];
  int count = 0;
};

// Gathers the rows again when the edition or the extra rows (or null) changed since the last time.
template <typename ROW, int ROOM>
void gather_edition_rows(EDITION_ROWS<ROW, ROOM>& r, const ROW* table, const ROW* extras) {
  if (r.edition == edition() && r.extras == extras) return;
  r.edition = edition();
  r.extras = extras;
  r.count = 0;
  for (int i = 0; table[i].name; i++)
    if (table[i].editions & edition_bit()) r.rows[r.count++] = &table[i];
  if (extras)
    for (int i = 0; extras[i].name && r.count < ROOM; i++)
      if (extras[i].editions & edition_bit()) r.rows[r.count++] = &extras[i];
}
