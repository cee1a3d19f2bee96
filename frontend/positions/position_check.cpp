/*
 * Decides whether the position on the board can be played from, correcting its rights on the way,
 * and starts a game record there. position_is_valid takes the king squares as find_kings reports
 * them, and check_position adds the set-up of the counters once it succeeds.
 * restart_game_from_board tests nothing itself and makes the board ply 0 of a new record.
 */
#include "positions/position_check.h"

#include <cstdio>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/run_flags.h"
#include "board/board.h"
#include "board/draw_tests.h"
#include "board/material.h"
#include "clock/time_control.h"
#include "shared/game_state.h"

namespace {

// Castling rights from the kings and rooks on their start squares.
uint8_t derived_castling() {
  // A white king on square 4 with a rook on 7 but none on 0 gives CR_WK alone.
  uint8_t c = 0;
  if (board.sq[4] == WKING) c |= (board.sq[0] == WROOK ? CR_WQ : 0) | (board.sq[7] == WROOK ? CR_WK : 0);
  if (board.sq[60] == BKING) c |= (board.sq[56] == BROOK ? CR_BQ : 0) | (board.sq[63] == BROOK ? CR_BK : 0);
  return c;
}

// An en-passant square that no double step of the side not to move can have made is dropped.
void check_en_passant() {
  int ep = board.ep;
  if (ep >= 64) {
    board.ep = NO_EP;
    return;
  }
  // With White to move and ep 44, the rank index is 5, a black pawn must stand on 36, and both 44
  // and 52 must be empty.
  int behind = board.rbtm == WHITE ? -8 : 8;  // towards the pawn that made the double step
  bool fits = (ep >> 3) == (board.rbtm == WHITE ? 5 : 2) && board.sq[ep] == EMPTY &&
              board.sq[ep + behind] == (board.rbtm == WHITE ? BPAWN : WPAWN) && board.sq[ep - behind] == EMPTY;
  if (!fits) board.ep = NO_EP;
}

}  // namespace

bool men_counts_fit(const BOARD& b) {
  int men[2] = {0, 0}, pawns[2] = {0, 0};
  for (uint8_t c : b.sq) {
    if (c == EMPTY) continue;
    int side = c >= BPAWN ? BLACK : WHITE;
    men[side]++;
    if (c == WPAWN || c == BPAWN) pawns[side]++;
  }
  if (men[WHITE] > 16) show_and_log_line("zu viele weisse Steine!");
  else if (men[BLACK] > 16) show_and_log_line("zu viele schwarze Steine!");
  else if (pawns[WHITE] > 8) show_and_log_line("zu viele weisse Bauern!");
  else if (pawns[BLACK] > 8) show_and_log_line("zu viele schwarze Bauern!");
  else return true;
  return false;
}

void find_kings(int* white_king, int* black_king) {
  *white_king = *black_king = NO_KING;
  for (int s = 0; s < 64; s++) {
    if (board.sq[s] == WKING) *white_king = s;
    if (board.sq[s] == BKING) *black_king = s;
  }
}

// With keep_rights false, castling rights of 0 count as not given and are derived from the men;
// with it true, 0 stays 0. Rights that are set are only ever reduced.
bool position_is_valid(int white_king, int black_king, bool keep_rights) {
  if (white_king == NO_KING || black_king == NO_KING) {
    show_and_log_line("ich brauche beide Koenige!");
    return false;
  }
  // find_kings keeps the last king it meets, so a second one of the same colour shows up only in
  // this count.
  int kings[2] = {0, 0};
  for (uint8_t c : board.sq) {
    if (c == WKING) kings[WHITE]++;
    if (c == BKING) kings[BLACK]++;
  }
  if (kings[WHITE] != 1 || kings[BLACK] != 1) {
    show_and_log_line("ich brauche beide Koenige!");
    return false;
  }
  // The men are counted before the search board is built from them.
  if (!men_counts_fit(board)) return false;
  // Rights whose king or rook is not on its square are dropped.
  board.castling = board.castling || keep_rights ? board.castling & derived_castling() : derived_castling();
  check_en_passant();
  init_db();
  // The side to move attacks the other king, which could then be captured at once; such a position
  // can't arise in play.
  if (attack_map[kingsq[jntm ^ 1]] & tmloc[jntm]) {
    show_and_log_line("Koenig steht im Schach!");
    if (!protocol_mode) return false;
    // In the protocol modes the turn is given to the other side instead. The en-passant test
    // depends on who moves, and the attack data on the board, so both are done again.
    board.rbtm ^= 1;
    log_printf("ICS Farbe gedreht\n");
    check_en_passant();
    init_db();
    if (attack_map[kingsq[jntm ^ 1]] & tmloc[jntm]) return false;  // both kings in check
  }
  return true;
}

bool check_position(int white_king, int black_king, bool keep_rights) {
  if (!position_is_valid(white_king, black_king, keep_rights)) return false;
  zugnr = 0;
  init_location(1);
  zugnr = 1;
  jntk = 0;
  return true;
}

void restart_game_from_board() {
  // Set before the board is copied to slot 0, so that taking moves back to the start brings these
  // values back too.
  board.clock_total = 0;
  board.irreversible = 1;
  init_db();
  zugnr = 0;
  jntk = 0;
  game_boards[0] = board;
  for (int k = 0; k < MOVE_RECORD_WORDS; k++) move_records[0][k] = current_move_record[k];
  init_location(1);
  // Slot 0 is filled and the next ply goes into slot 1; with game_end equal to zugnr there is
  // nothing to step forward to.
  zugnr = game_end = match_end = 1;
  locations[1].halfmove = 0;
  jntk = 0;
  colcmp = board.rbtm ^ 1;
  last_game_move = 0;
  out_of_book = 1;
  engine_clock_running = 0;
  Partieende = GAME_RUNNING;
}
