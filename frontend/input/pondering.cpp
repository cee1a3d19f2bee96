/*
 * Plays the expected reply on the game board ahead of time and later settles whether it stands.
 * start_ponder records the reply as an ordinary ply and sets inpb; check_ponder_move clears inpb
 * and either keeps that ply or goes back to the position before it. stop_pondering runs the same
 * check with opp_move set to 0.
 */
#include "input/pondering.h"

#include <ctime>

#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "board/board.h"
#include "board/draw_tests.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "search/search_driver.h"
#include "search/search_output.h"
#include "shared/game_state.h"
#include "shared/run_mode.h"
#include "system/console.h"

void start_ponder() {
  // The reply is the second move of the line, so two are needed, and slot zugnr of the record must
  // still exist.
  if (PV_len[0] < 2 || zugnr >= MAX_PARTIEZUEGE) return;
  MOVE m = legal_entry_of(PV[0][1]);
  if (!m) return;
  ponder_move = m;
  int irreversible = irreversible_move(m);
  init_db();
  update_board(m);
  board.irreversible = uint8_t(irreversible);
  inpb = 1;
  game_boards[zugnr] = board;
  game_moves[zugnr] = ponder_move;
  for (int k = 0; k < MOVE_RECORD_WORDS; k++) move_records[zugnr][k] = current_move_record[k];
  init_location(irreversible);
  jntk = 0;
  zugnr++;
  worker_resync = 1;
  if (!protocol_mode) show_cursor(0);
}

void check_ponder_move() {
  if (!protocol_mode) show_cursor(1);
  inpb = 0;
  if (same_move(&opp_move, &ponder_move) && men_on_board() > 5) {
    char elapsed[24];
    timestr(long(std::time(nullptr)) - search_start, elapsed);
    log_printf("%s guessed the move!\n", elapsed);
    log_printf("\n%s's Zug %d ist ", opponent_name, zugnr / 2 + Zugnr_Offset);
    if (logfile) fprint_move(logfile, opp_move);
    log_printf("\n\n");
    opp_move_pending = 0;
    // The engine's search goes on from the ponder search, when a typed line interrupted it.
    fresh_search = 0;
    if (prnfile) {
      // start_ponder has already counted this ply, so the number is lowered while the move is
      // printed.
      zugnr--;
      print_gamemove(opp_move);
      zugnr++;
    }
    return;
  }
  // Started at zugnr 8, the reply went into slot 8 and zugnr became 9; slot 7 is thus the position
  // before it, and zugnr returns to 8.
  board = game_boards[zugnr - 2];
  for (int k = 0; k < MOVE_RECORD_WORDS; k++) current_move_record[k] = move_records[zugnr - 2][k];
  opp_move_pending = 1;
  zugnr--;
  jntk = 0;
  init_db();
}

void stop_pondering() {
  if (!inpb) return;
  opp_move = 0;
  check_ponder_move();
}
