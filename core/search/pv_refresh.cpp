#include "search/pv_refresh.h"

#include <cstring>

#include "base/log_streams.h"
#include "base/move_text.h"
#include "board/board.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/search_data.h"
#include "search/hash_table.h"
#include "search/search_driver.h"

namespace {

// The move of the generators with the squares (and piece) of m here, 0 when there is none.
MOVE generated_move(MOVE m) {
  int first = jntw;
  BITBOARD pn = *p_genpn, fr = *p_genfr, to = *p_gento;
  reset_generation_sets();
  occupied = tmloc[0] | tmloc[1];
  gen_moves_from(sq_bit(move_from(m)));
  if (node->castling) gen_castling();
  MOVE found = 0;
  for (int k = first; k < jntw && !found; k++)
    if (same_move(&movelist[k], &m)) found = movelist[k] & ~(MV_TRIED | MV_BAD | MV_CHECK | MV_MATE);
  *p_genpn = pn, *p_genfr = fr, *p_gento = to;
  jntw = first;
  return found;
}

}  // namespace

void refresh_line(int ply, MOVE* line, int* length) {
  int base = jntk;
  int saved_moves = nmoves[ply];
  // The walk appends and makes moves: the callers' move indexes and list ends stay as they were.
  int saved_jntw = jntw;
  long saved_nodes = nodes;
  int saved_mvi[PLY_ARRAY], saved_lndx[sizeof lndx / sizeof lndx[0]];
  std::memcpy(saved_mvi, mvi, sizeof saved_mvi);
  std::memcpy(saved_lndx, lndx, sizeof saved_lndx);
  int len = 0;
  int made = 0;
  for (; len < *length && jntk < MAX_PLY - 1; len++) {
    MOVE m = generated_move(line[len]);
    if (!m || jntw >= MOVELIST_SIZE) break;
    movelist[jntw] = m;
    mvi[jntk] = jntw++;
    if (!update_db(&movelist[mvi[jntk]])) {
      downdate_db(movelist[mvi[jntk]]);
      break;
    }
    made++;
  }
  *length = len;
  for (;;) {
    int mv = 0, v = 0, f = 0;
    if (jntk >= MAX_PLY - 1 || !get_hash_move(&mv, &v, &f) || mv == 0) break;
    MOVE m = MOVE(mv);
    MOVE last = len ? line[len - 1] : 0;
    PIECE c = mailbox[move_from(m)];
    if ((len && move_from(m) == move_from(last)) || !c || colour_of[c] != jntm) {
      log_printf("REFRESH_PV: hash ply %d jntk= %d depth= %d: hashedmov ", ply, jntk, node->depth);
      if (logfile) fprint_move(logfile, m);
      log_printf(" illegal\nPV: \n");
      break;
    }
    if (jntw >= MOVELIST_SIZE || len >= MAX_PLY - 1) break;
    // Only a move the generators give here is made: a stored word may name another man.
    m = generated_move(m);
    if (!m) break;
    movelist[jntw] = m;
    mvi[jntk] = jntw++;
    if (!update_db(&movelist[mvi[jntk]])) {
      downdate_db(movelist[mvi[jntk]]);
      break;
    }
    line[len++] = m;
    made++;
    // Stop when the position repeats one two, four ... plies back.
    bool repeats = false;
    for (int k = jntk - 2; k >= base && !repeats; k -= 2)
      repeats = node_stack[k].key_lo == node->key_lo && node_stack[k].key_hi == node->key_hi;
    if (repeats) break;
  }
  *length = len;
  while (made-- > 0) downdate_db(movelist[mvi[jntk - 1]]);
  nmoves[ply] = saved_moves;
  std::memcpy(mvi, saved_mvi, sizeof saved_mvi);
  std::memcpy(lndx, saved_lndx, sizeof saved_lndx);
  jntw = saved_jntw;
  nodes = saved_nodes;
}

void REFRESH_PV(int ply) { refresh_line(ply, PV[ply], &PV_len[ply]); }
