// Position learning and the history reset: the learning file "mirkol.lrn", read back into the
// transposition table every time the tables are cleared.
#pragma once

extern int swlearn;  // switch learn: the learning file is in use
// Called after every clearing of the shared table, so that a worker resets its count; set by the
// worker link, a no-op until then.
extern void (*send_ihsh_hook)();
// Clears an edition's own tables with the others (the older edition's material hash).
extern void (*clear_edition_tables)();

constexpr int LEARN_RECORD_BYTES = 32;
extern const char learn_file_name[];  // "mirkol.lrn"

// Clears the shared table, logs it and tells the worker; nothing without a table.
void clear_shared_table();
// Clears the transposition table and the pawn hash and loads the learning file into the table.
void read_learn();
// Appends the learning record of the root move movelist[index]; 0, or -1 on an error.
int write_learn(int index);
// Sets every counter of both history tables to 8.
void init_history();
