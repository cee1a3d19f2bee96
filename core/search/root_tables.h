// The tablebases at the root of a search: the root's value, the root move filter and the
// probe counts.
#pragma once

// Clears the tablebase and bitbase counters and the tablebase root value.
void clear_table_counts();
// The root's value from the tables, probed as a tree node would be; 1 when found (in *value).
int root_table_value(int* value);
// Restricts the root moves movelist[first .. end - 1] by the tables (the restriction list) and
// switches the tablebases off for this search when they cannot decide between several moves.
void tablebase_filter(int first, int end);
// Logs the probe counts of the search that ended.
void log_table_counts();
