// The console display of the database values: four rows below the board.
#pragma once

// Shows the root moves of the game position with their database values.
void con_show_egdb();
// Blanks the four rows.
void con_clear_egdb();
