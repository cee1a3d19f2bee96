// The game words: the start position, the moves, the reuse of recorded plies.
#include <cstdio>
#include <cstring>

#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/pipe_command.h"
#include "board/board.h"
#include "board/draw_tests.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "notation/fen_epd.h"
#include "search/search_limits.h"
#include "worker.h"
#include "worker_pipe.h"

// Indexed by ply from 1: game_moves[i] leads from game_boards[i - 1] to game_boards[i]. zugnr is
// the next ply to fill, so the current position is game_boards[zugnr - 1].
MOVE game_moves[MAX_PARTIEZUEGE + 1];
int game_end = 1;
BOARD start_board;
int colcmp = 1;
int known_plies;
// One past the last recorded ply. It outlives a restart at the same position, while game_end goes
// back to 1.
int recorded_end = 1;
int game_ok;
int uci_allow_ntb = 1, uci_allow_bb = 1;

namespace {

bool same_position(const BOARD& a, const BOARD& b) {
  return std::memcmp(a.sq, b.sq, sizeof a.sq) == 0 && a.rbtm == b.rbtm && a.castling == b.castling && a.ep == b.ep;
}

// The game starts anew at pos; recorded plies are kept only when the start is the same.
void begin_game(const BOARD& pos) {
  if (!game_ok || !same_position(pos, game_boards[0])) {
    known_plies = 0;
    recorded_end = 1;
  }
  // A new start allows both again, so altb and albb have to come after the position they limit.
  uci_allow_ntb = uci_allow_bb = 1;
  board = pos;
  max_it = maxply = MAX_PLY;
  last_value = 0;
  game_boards[0] = board;
  zugnr = 0;
  init_location(1);
  jntk = 0;
  nodes = 0;
  check_draw();
  zugnr = game_end = 1;
  locations[1].halfmove = 0;
  last_game_move = 0;
  game_ok = 1;
}

int irreversible(MOVE m) { return (m & MV_CAPTURE) || move_kind(m) == K_PAWN ? 1 : 0; }

// The move is not played: the worker idles until the next start.
int refuse_move(const char* text, const char* why) {
  log_printf("move <%s> %s, waiting for a new game\n", text, why);
  game_ok = 0;
  return READ_OK;
}

}  // namespace

int word_strt() {
  colcmp = 1;
  BOARD saved = board;
  set_initial_position();
  start_board = board;
  BOARD pos = board;
  board = saved;
  begin_game(pos);
  return READ_OK;
}

int word_fenp() {
  char text[PIPE_FEN_MAX];
  int r = read_text(text, sizeof text, "fenp");
  if (r != READ_OK) return r;
  log_printf("text: %s\n", text);
  BOARD pos = board;
  if (fen_to_pos(text, &pos) != 0) {
    log_printf("fenp: no position, waiting for a new game\n");
    game_ok = 0;
    return READ_OK;
  }
  begin_game(pos);
  return READ_OK;
}

int word_move() {
  char text[PIPE_MOVE_MAX];
  int r = read_text(text, sizeof text, "move");
  if (r != READ_OK) return r;
  // The text is already read here, so a dropped move leaves the pipe at the next word.
  if (!game_ok) return READ_OK;
  MOVE m;
  coord_to_intern(text, &m);
  if (move_from(m) >= 64 || move_to(m) >= 64) return refuse_move(text, "is no move");
  // Reuse needs a ply below both limits and the same move. With 4 plies recorded (recorded_end 5)
  // and fzgn 3, plies 1 and 2 can be reused and ply 3 is played anew.
  if (zugnr < known_plies && zugnr < recorded_end && movcmp(&m, &game_moves[zugnr]) == 0) {
    zugnr++;
    return READ_OK;
  }
  if (zugnr >= MAX_PARTIEZUEGE) return refuse_move(text, "lies past the last ply of the record");
  board = game_boards[zugnr - 1];
  gen_game_moves();
  MOVE legal = legal_entry_of(m);
  if (!legal) return refuse_move(text, "is not legal");
  // Reuse ends at this ply: zugnr moves past known_plies, and later moves are played out unless
  // undo steps back below it.
  known_plies = zugnr;
  log_printf("\nGegner's Zug %d ist ", (zugnr + 1) / 2);
  if (logfile) fprint_move(logfile, legal);
  log_printf("\n");
  int irr = irreversible(legal);
  update_board(legal);
  colcmp = board.rbtm;
  game_moves[zugnr] = legal;
  // Set after update_board and before the copy, so the recorded board carries it too.
  board.irreversible = uint8_t(irr);
  game_boards[zugnr] = board;
  init_location(irr);
  jntk = 0;
  zugnr++;
  // Anything recorded beyond this ply is cut off, since it may not follow from the new position.
  game_end = recorded_end = zugnr;
  return READ_OK;
}

int word_fzgn() {
  int n;
  int r = read_int(&n);
  if (r != READ_OK) return r;
  if (n < 0 || n > recorded_end) {
    log_printf("fritz_zugnr: %d refused, %d plies recorded\n", n, recorded_end - 1);
    return READ_OK;
  }
  known_plies = n;
  log_printf("fritz_zugnr: %d\n", known_plies);
  return READ_OK;
}

int word_undo() {
  // Just the index moves back; board is reloaded from game_boards by the next played move or
  // search.
  if (zugnr > 1) zugnr--;
  return READ_OK;
}
