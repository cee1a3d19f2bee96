#include "game/take_back.h"

#include <cstdio>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/run_flags.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/search_data.h"
#include "books/book_commands.h"
#include "books/opening_book.h"
#include "clock/mate_search.h"
#include "clock/time_control.h"
#include "input/pondering.h"
#include "search/search_limits.h"
#include "shared/edition_hooks.h"
#include "shared/game_state.h"

namespace {

constexpr int FIVE_MOVES = 10;  // plies of rr and vv

// The game goes to the recorded position after k plies: board, the move record, the book
// fields and both clock totals from the record; zugnr := k + 1.
void restore_ply(int k) {
  board = game_boards[k];
  for (int w = 0; w < MOVE_RECORD_WORDS; w++) current_move_record[w] = move_records[k][w];
  out_of_book = board.book_state;
  book_retry = board.book_retries;
  // Position k holds the total of the side that made its move; the one before, the other's.
  int mover_total = board.clock_total;
  int to_move_total = k >= 1 ? game_boards[k - 1].clock_total : 0;
  if (board.rbtm == colcmp) {
    total_time = to_move_total;
    if (m_total_time >= 0) m_total_time = mover_total;
  } else {
    if (m_total_time >= 0) m_total_time = to_move_total;
    total_time = mover_total;
  }
  zugnr = k + 1;
  init_db();
  Partieende = GAME_RUNNING;
  for (int p = 0; p < PLY_ARRAY; p++) PV_len[p] = 0;
  last_game_move = 0;
}

void log_position(const char* format, const char* move_text) {
  log_printf(format, move_text);
  if (logfile) print_board(logfile, board.sq);
}

void show_move(MOVE m, const char* what) {
  char text[MOVE_TEXT_SIZE + 24];
  std::snprintf(text, sizeof text, "%s %s", move_str(m), what);
  display_hooks.show_message(text);
}

void mate_search_moved(int plies) {
  if (!mate_search) return;
  mate_search_step(plies);
  log_printf("zuruecknehmen: maxply := %d\n", maxply);
}

void take_back_ply() {
  if (prnfile) {
    if (zugnr & 1) std::fprintf(prnfile, "%3d.   ZURUECK\t", (zugnr + 1) / 2);
    else std::fprintf(prnfile, "   ZURUECK\n");
  }
  if (inpb) stop_pondering();
  if (zugnr <= 1) return;
  MOVE m = game_moves[zugnr - 1];
  restore_ply(zugnr - 2);
  show_move(m, "zurueckgenommen");
  log_position("Zug %s, Position jetzt:\n", move_str(m));
  last_value = 0;
  mate_search_moved(1);
  display_hooks.show_clocks();
}

void book_and_board() {
  show_book_displays();
  display_hooks.show_board();
}

// Forward to the recorded position plies ahead (at most to the end of the record).
void forward(int plies) {
  if (inpb) stop_pondering();
  if (zugnr >= game_end) {
    display_hooks.show_message("leider schon zu Ende!");
    return;
  }
  int target = zugnr - 1 + plies;
  if (target > game_end - 1) target = game_end - 1;
  int moved = target - (zugnr - 1);
  MOVE m = game_moves[zugnr];
  restore_ply(target);
  if (plies == 1) {
    show_move(m, "gezogen");
    log_position("Zug %s, Position jetzt:\n", move_str(m));
  } else {
    log_position("5 Zuege gezogen, Position jetzt:\n", "");
  }
  if (mate_search) {
    mate_search_step(-moved);
    log_printf("vorwaerts: maxply := %d\n", maxply);
  }
  gui_hooks.can_takeback_hook();
  if (zugnr >= game_end) gui_hooks.at_end_hook();
  book_and_board();
  display_hooks.show_clocks();
  display_hooks.position_changed();
}

}  // namespace

void io_r() {
  take_back_ply();
  notify_record_position();
  book_and_board();
  display_hooks.position_changed();
}

void io_remove() {
  if (!protocol_mode) return;
  take_back_ply();
  take_back_ply();
}

void io_rr() {
  if (inpb) stop_pondering();
  if (zugnr <= 1) return;
  int target = zugnr <= FIVE_MOVES ? 0 : zugnr - 1 - FIVE_MOVES;
  int plies = zugnr - 1 - target;
  restore_ply(target);
  log_position("5 Zuege zurueckgenommen, Position jetzt:\n", "");
  last_value = 0;
  // One ply more than were taken back, as the single take-back counts.
  mate_search_moved(plies + 1);
  display_hooks.show_clocks();
  notify_record_position();
  book_and_board();
  display_hooks.position_changed();
}

void io_v() { forward(1); }

void io_vv() { forward(FIVE_MOVES); }
