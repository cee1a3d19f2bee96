// The game position and the game record that the core and the front end share.
#pragma once

#include "base/types.h"

extern BOARD board;                              // the current game position
extern BOARD game_boards[MAX_PARTIEZUEGE + 1];   // entry k: the position after k plies
extern MOVE last_game_move;                      // the move that led to the game position
extern int out_of_book;                          // the game has left the opening book
extern int book_retry;                           // book positions left after leaving it
extern int32_t* cur_move_record;                 // first words of the current ply's search record
extern int zugnr;                                // next ply of the game record
extern int Zugnr_Offset;                         // number of the game's first move minus 1
extern LOCATION locations[LOCATION_SLOTS];       // position history, index zugnr + jntk

// Sets board to the start position, keeping the irreversible flag.
void set_initial_position();
// Men of both sides (kings included) in the game position.
int men_on_board();
