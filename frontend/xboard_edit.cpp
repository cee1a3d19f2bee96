/*
 * Reads a position word by word into the live board, checks it and starts a new game from it.
 * edit_words fills the squares, check_position settles castling rights and the side to move, and
 * restart_from_board then resets the game record, the clock totals and the learning state. io_edit
 * copies the old board before the first word is read, since a refused position has by then
 * overwritten it.
 */
#include "xboard_edit.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/run_flags.h"
#include "board/board.h"
#include "board/draw_tests.h"
#include "board/material.h"
#include "board/search_data.h"
#include "command_loop.h"
#include "game_state.h"
#include "search/learn_file.h"
#include "switch_table.h"
#include "time_control.h"

namespace {

constexpr int NO_KING = -1;

// The square of a word's characters 1 and 2 ("e4" in "Pe4"), or -1.
int word_square(const char* w) {
  // File and rank count from 0, so "e4" gives 3 * 8 + 4 = 28. The second character is read only if
  // the first exists, and w[2] must be the end, which refuses "e45".
  int f = std::tolower(static_cast<unsigned char>(w[0])) - 'a', r = w[0] ? w[1] - '1' : -1;
  if (f < 0 || f > 7 || r < 0 || r > 7 || w[2]) return -1;
  return r * 8 + f;
}

PIECE piece_of_letter(char c, int side) {
  // The order must match the piece codes from WPAWN and BPAWN upward: 'n' has index 1 and gives
  // WPAWN + 1 for White.
  const char* letters = "pnbrqk";
  const char* p = std::strchr(letters, std::tolower(static_cast<unsigned char>(c)));
  // strchr also finds the closing zero of letters, so a zero character needs its own test.
  if (!c || !p) return EMPTY;
  return PIECE((side == WHITE ? WPAWN : BPAWN) + (p - letters));
}

void report(const char* text) {
  display_hooks.show_message(text);
  log_printf("%s\n", text);
}

// Castling rights from the kings and rooks on their start squares.
uint8_t derived_castling() {
  uint8_t c = 0;
  if (board.sq[4] == WKING) c |= (board.sq[0] == WROOK ? CR_WQ : 0) | (board.sq[7] == WROOK ? CR_WK : 0);
  if (board.sq[60] == BKING) c |= (board.sq[56] == BROOK ? CR_BQ : 0) | (board.sq[63] == BROOK ? CR_BK : 0);
  return c;
}

bool check_position(int white_king, int black_king) {
  if (white_king == NO_KING || black_king == NO_KING) {
    report("ich brauche beide Koenige!");
    return false;
  }
  int men[2] = {0, 0}, pawns[2] = {0, 0};
  for (uint8_t c : board.sq) {
    if (c == EMPTY) continue;
    int side = c >= BPAWN ? BLACK : WHITE;
    men[side]++;
    if (c == WPAWN || c == BPAWN) pawns[side]++;
  }
  // Only the first excess is reported; the test after the chain refuses the position for each of
  // them.
  if (men[WHITE] > 16) report("zu viele weisse Steine!");
  else if (men[BLACK] > 16) report("zu viele schwarze Steine!");
  else if (pawns[WHITE] > 8) report("zu viele weisse Bauern!");
  else if (pawns[BLACK] > 8) report("zu viele schwarze Bauern!");
  if (men[WHITE] > 16 || men[BLACK] > 16 || pawns[WHITE] > 8 || pawns[BLACK] > 8) return false;
  // Rights whose king or rook is not on its square are dropped.
  board.castling = board.castling ? board.castling & derived_castling() : derived_castling();
  init_db();
  // The side to move could take the enemy king, which cannot arise in play, so the turn passes to
  // the side in check. init_db runs again because rbtm has changed.
  if (attack_map[kingsq[jntm ^ 1]] & tmloc[jntm]) {
    report("Koenig steht im Schach!");
    board.rbtm ^= 1;
    log_printf("ICS Farbe gedreht\n");
    init_db();
  }
  return true;
}

// Reads the interface's words up to "."; true with an accepted position in board.
bool edit_words() {
  for (uint8_t& c : board.sq) c = EMPTY;
  board.ep = NO_EP;
  int side = WHITE;
  int kings[2] = {NO_KING, NO_KING};
  for (;;) {
    char word[16];
    ICS_input(nullptr, "%s", word, sizeof word);
    if (std::strcmp(word, ".") == 0) break;
    if (std::strcmp(word, "#") == 0) {
      for (uint8_t& c : board.sq) c = EMPTY;
      // Zero makes check_position derive the rights anew: a white king on e1 with a rook on h1
      // alone gets CR_WK. Without "#", rights left from the earlier position are only narrowed.
      board.castling = 0;
      kings[0] = kings[1] = NO_KING;
      continue;
    }
    if (std::strcmp(word, "c") == 0) {
      side ^= 1;
      continue;
    }
    int sq = word_square(word + 1);
    PIECE p = word[0] == 'x' ? PIECE(EMPTY) : piece_of_letter(word[0], side);
    // A pawn on the first or last rank could never move as a pawn: refused like a bad square.
    bool pawn_on_edge = (p == WPAWN || p == BPAWN) && (sq < 8 || sq >= 56);
    if (sq < 0 || pawn_on_edge || (p == EMPTY && word[0] != 'x')) {
      std::printf("Error in  ics-edit: <%s>\n", word);
      std::fflush(stdout);
      // A bad word is dropped alone; reading goes on to ".", so the rest of the list is not left
      // over for the command loop.
      continue;
    }
    // The square is about to be overwritten, so a king remembered there is forgotten. Otherwise
    // Ke1, Qe1, Kg1 would wipe the queen from e1 when the king is placed again.
    for (int& k : kings)
      if (k == sq) k = NO_KING;
    if (p == WKING || p == BKING) {
      int s = p == WKING ? WHITE : BLACK;
      // A colour keeps one king: Ke1 followed by Kg1 leaves e1 empty.
      if (kings[s] != NO_KING) board.sq[kings[s]] = EMPTY;
      kings[s] = sq;
    }
    board.sq[sq] = uint8_t(p);
  }
  if (check_position(kings[WHITE], kings[BLACK])) return true;
  std::printf("Error  in ics edit\n");
  std::fflush(stdout);
  return false;
}

// The game starts again from the position in board.
void restart_from_board() {
  board.clock_total = 0;
  board.irreversible = 1;
  init_db();
  zugnr = 0;
  jntk = 0;
  // Entry 0 holds the position before the first move; zugnr then goes to 1. The copy comes after
  // init_db and the resets above, so it includes them.
  game_boards[0] = board;
  for (int k = 0; k < MOVE_RECORD_WORDS; k++) move_records[0][k] = current_move_record[k];
  init_location(1);
  zugnr = game_end = match_end = 1;
  locations[1].halfmove = 0;
  colcmp = board.rbtm ^ 1;
  last_game_move = 0;
  out_of_book = 1;
  default_evaluator = EV_EVALU8;
  engine_clock_running = 0;
  Partieende = GAME_RUNNING;
  for (int k = 0; k < PLY_ARRAY; k++) PV_len[k] = 0;
  total_time = 0;
  m_total_time = -1;
  swlearn = 0;
  read_learn();
  init_history();
}

}  // namespace

void io_edit() {
  display_hooks.show_message("Stellung editieren");
  if (!protocol_mode) {
    report("edit: nicht verfuegbar");
    return;
  }
  BOARD kept = board;
  if (!edit_words()) {
    board = kept;
    // Brings the data computed from the board back in line with the restored copy.
    init_db();
    return;
  }
  log_printf("Stellung vom Interface:\n");
  if (logfile) print_board(logfile, board.sq);
  restart_from_board();
  display_hooks.show_book_moves(nullptr, 0);
  display_hooks.position_changed();
}
