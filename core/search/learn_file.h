// Position learning and the history reset: clearing the tables for a new game or position.
#pragma once

extern int swlearn;  // switch learn: the learning file is in use

// Clears the transposition table and the pawn hash (the learning file is not read yet).
void read_learn();
// Appends the learning record of the root move movelist[index]; 0, or -1 on an error.
// Learning records are not written yet: always 0.
int write_learn(int index);
// Sets every counter of both history tables to 8.
void init_history();
