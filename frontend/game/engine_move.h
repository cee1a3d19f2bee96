// The engine's move: book, tablebase and bitbase permissions, the search, the answer in the
// mode's protocol, learning, resigning, the time bookkeeping and the move itself.
#pragma once

#include "base/types.h"
#include "search/search_limits.h"  // best_found_time, best_found_iteration

extern int resign_count;          // engine moves in a row that met the resign condition
extern int fritz_time_pending;    // engine's clock total sent in Fritz mode, -1 none
extern int last_engine_value;     // the last value after the engine's last move
extern int first_iteration_value; // root value after iteration 1 of the last search
extern int bbsearch0, bbpsearch0; // root bitbase flags beside the search's own
extern long last_search_nodes;    // nodes of the engine's last search
extern int ics_moveno;            // move number of the last line-protocol move

// Plays the engine's move in the game position. 0 after a move (also when the engine has
// none: Partieende is set then); -1 in analysis mode; a negative search status when the search
// was aborted; in UCI mode the search status when it is below 1.
int computer_move();
// A move line of the line protocols: move number, separator, coordinates.
void print_ics_move(MOVE m, const char* separator);
