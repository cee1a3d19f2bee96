/*
 * Holds the shared game state and sets up the start position. set_initial_position rewrites board
 * and clears the last move, but does not touch zugnr, game_boards or locations.
 */
#include "base/game_record.h"

#include <cstring>

BOARD board;
BOARD game_boards[MAX_PARTIEZUEGE + 1];
MOVE last_game_move;
int out_of_book;
int book_retry;
int32_t* cur_move_record;
int zugnr;
int Zugnr_Offset;
LOCATION locations[LOCATION_SLOTS];

int men_on_board() {
  int n = 0;
  for (uint8_t c : board.sq) n += c != EMPTY;
  return n;
}

void set_initial_position() {
  static constexpr uint8_t back_rank[8] = {WROOK, WKNIGHT, WBISHOP, WQUEEN, WKING, WBISHOP, WKNIGHT, WROOK};
  for (int f = 0; f < 8; f++) {
    board.sq[f] = back_rank[f];
    board.sq[8 + f] = WPAWN;
    for (int r = 2; r < 6; r++) board.sq[r * 8 + f] = EMPTY;
    board.sq[48 + f] = BPAWN;
    // Black's piece codes lie 6 above White's, so one table serves both back ranks.
    board.sq[56 + f] = back_rank[f] + 6;
  }
  board.rbtm = WHITE;
  board.ep = NO_EP;
  board.castling = CR_WK | CR_WQ | CR_BK | CR_BQ;
  board.move_counter = 0;
  board.clock_total = 0;
  board.move_time = 0;
  // The book fields are copied from the globals, so those must be set before this call.
  board.book_state = out_of_book;
  board.book_retries = static_cast<uint8_t>(book_retry);
  last_game_move = 0;
  if (cur_move_record) std::memset(cur_move_record, 0, 4 * sizeof(int32_t));
}
