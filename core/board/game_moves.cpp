/*
 * Lists and plays the moves of the game position by running them through the search's own board.
 * The generators start with init_db; gen_game_moves then tries each move with update_db and takes
 * it back with downdate_db, even after a refusal. Illegal moves stay in its list with their MV_BAD
 * mark, which legal_entry_of skips.
 */
#include "board/game_moves.h"

#include "base/game_record.h"
#include "base/move_text.h"
#include "board/board.h"
#include "board/make_move.h"
#include "board/movegen.h"

MOVE zugliste[ZUGLISTE_SIZE];
int zugliste_len;
uint32_t zugliste_keys[ZUGLISTE_SIZE][2];
MOVE square_moves[ZUGLISTE_SIZE];
int square_moves_len;
int sw_statistics;

namespace {

void gen_all() {
  occupied = tmloc[0] | tmloc[1];
  gen_moves_from(tmloc[jntm]);
  if (node->castling) gen_castling();
}

// True when the side to move has a playable move.
bool has_reply() {
  int first = jntw;
  gen_all();
  for (int j = first; j < jntw; j++) {
    MOVE r = movelist[j];
    int ok = update_db(&r);
    downdate_db(r);
    if (ok) return true;
  }
  return false;
}

}  // namespace

void gen_game_moves() {
  int saved_s = sw_statistics;
  sw_statistics = 0;
  // Trial moves and replies overwrite the history entries of the next two plies, so both are saved
  // and put back.
  LOCATION saved = locations[zugnr + 1];
  init_db();
  gen_all();
  int n = 0;
  for (int i = 1; i < jntw && n + 1 < ZUGLISTE_SIZE; i++) {
    MOVE m = movelist[i];
    int ok = update_db(&m);
    if (ok && (m & MV_CHECK)) {
      LOCATION saved2 = locations[zugnr + 2];
      // has_reply appends its replies behind the moves being tested; the old end is kept to cut
      // them off again.
      int saved_jntw = jntw;
      if (!has_reply()) m |= MV_MATE;
      locations[zugnr + 2] = saved2;
      jntw = saved_jntw;
    }
    // The keys belong to the pushed node, so they are read before downdate_db pops it.
    zugliste_keys[i][0] = node->key_lo;
    zugliste_keys[i][1] = node->key_hi;
    downdate_db(m);
    movelist[i] = m;
    zugliste[i] = m;
    n = i;
  }
  zugliste_len = jntw < ZUGLISTE_SIZE ? jntw : ZUGLISTE_SIZE;
  sw_statistics = saved_s;
  locations[zugnr + 1].key_lo = saved.key_lo;
  locations[zugnr + 1].key_hi = saved.key_hi;
  locations[zugnr + 1].halfmove = saved.halfmove;
}

void gen_pseudo_moves() {
  init_db();
  gen_all();
  zugliste_len = jntw < ZUGLISTE_SIZE ? jntw : ZUGLISTE_SIZE;
  for (int i = 1; i < zugliste_len; i++) zugliste[i] = movelist[i];
}

void gen_square_moves(int sq) {
  init_db();
  gen_moves_from(sq_bit(sq));
  if (node->castling && ((sq == 4 && mailbox[sq] == WKING) || (sq == 60 && mailbox[sq] == BKING))) {
    occupied = tmloc[0] | tmloc[1];
    gen_castling();
  }
  square_moves_len = jntw < ZUGLISTE_SIZE ? jntw : ZUGLISTE_SIZE;
  for (int i = 1; i < square_moves_len; i++) square_moves[i] = movelist[i];
}

void update_board(MOVE m) {
  int saved_s = sw_statistics;
  sw_statistics = 0;
  last_game_move = m;
  update_db(&m);
  board.rbtm = uint8_t(jntm);
  board.ep = *p_eptarget ? uint8_t(lowest_square(*p_eptarget)) : NO_EP;
  // update_db has already passed the turn, so BLACK here means that White has just moved.
  if (jntm == BLACK) board.move_counter++;
  board.castling = node->castling;
  for (int s = 0; s < 64; s++) board.sq[s] = mailbox[s];
  sw_statistics = saved_s;
}

MOVE legal_entry_of(MOVE m) {
  for (int i = 1; i < zugliste_len; i++)
    if (!(zugliste[i] & MV_BAD) && same_move(&zugliste[i], &m)) return zugliste[i];
  return 0;
}
