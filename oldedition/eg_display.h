// The console display of the database values: four rows below the board.
#pragma once

#include "eg_types.h"

constexpr int EGDB_ROWS = 4;        // console rows of the list
constexpr int EGDB_ROW_WIDTH = 78;  // columns a row may fill
constexpr int EGDB_SHOWN = 32;      // root moves listed at most

// The rows of the list: entry i of eg_order ("M 3:Dh7  ") on row i mod 4, while it fits.
void egdb_rows(const EG_VALUE* vals, int count, char rows[EGDB_ROWS][EGDB_ROW_WIDTH + 1]);
// Shows the root moves of the game position with their database values.
void con_show_egdb();
// Blanks the four rows.
void con_clear_egdb();
