/*
 * Steps the game back by restoring the board and move record saved before the last move, then
 * clearing the variation, value and result that belonged to it. io_r takes back one ply and
 * refreshes book data and display; io_remove takes back two, so the same side is to move again.
 */
#include "take_back.h"

#include <cstdio>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/run_flags.h"
#include "base/value_text.h"
#include "board/search_data.h"
#include "game_state.h"
#include "opening_book.h"
#include "pondering.h"
#include "search/search_limits.h"
#include "switch_table.h"
#include "time_control.h"

namespace {

void take_back_ply() {
  if (prnfile) {
    if (zugnr & 1) std::fprintf(prnfile, "%3d.   ZURUECK\t", (zugnr + 1) / 2);
    else std::fprintf(prnfile, "   ZURUECK\n");
  }
  if (inpb) stop_pondering();
  if (zugnr <= 1) return;
  // With zugnr = 5 the last move is game_moves[4] and the position before it game_boards[3].
  int k = zugnr - 2;  // the position before the last move
  board = game_boards[k];
  for (int w = 0; w < MOVE_RECORD_WORDS; w++) current_move_record[w] = move_records[k][w];
  out_of_book = board.book_state;
  book_retry = board.book_retries;
  // The side now to move gets back the total it had before the move taken back.
  int mover_total = k >= 1 ? game_boards[k - 1].clock_total : 0;
  // The board at k - 1 follows that side's previous move, hence its total is there.
  if (board.rbtm == colcmp) total_time = mover_total;
  else m_total_time = mover_total;
  char text[MOVE_TEXT_SIZE + 24];
  std::snprintf(text, sizeof text, "%s zurueckgenommen", move_str(game_moves[zugnr - 1]));
  display_hooks.show_message(text);
  log_printf("Zug %s, Position jetzt:\n", move_str(game_moves[zugnr - 1]));
  if (logfile) print_board(logfile, board.sq);
  // Lowered after the message and log, which still need the old index.
  zugnr--;
  Partieende = GAME_RUNNING;
  for (int p = 0; p < PLY_ARRAY; p++) PV_len[p] = 0;
  last_game_move = 0;
  last_value = 0;
  if (mate_search) {
    mate_search_step(1);
    log_printf("zuruecknehmen: maxply := %d\n", maxply);
  }
  display_hooks.show_clocks();
}

}  // namespace

void io_r() {
  take_back_ply();
  if (swbz) get_next_book();
  if (swbs) get_book_key();
  display_hooks.show_board();
}

void io_remove() {
  if (!protocol_mode) return;
  take_back_ply();
  take_back_ply();
}
