/*
 * Sets up positions and plays moves given as coordinate text, working on the engine's global board
 * and move list. A position has to be set up first; make_coords then gets the move from find_move,
 * appends it to the list and makes it with update_db.
 */
#include "engine_test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "base/data_files.h"
#include "base/game_record.h"
#include "base/move_text.h"
#include "board/board.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/search_data.h"
#include "notation/fen.h"
#include "perft_count.h"
#include "search/hash_table.h"

void engine_init() {
  set_program_path("");
  perft_init();
}

void create_search_table() {
  ParentPid = getpid();
  smp_index = 0;
  smp_processes = 1;
  HashConfig(5120);
}

void setup_fen(const std::string& fen) {
  engine_init();
  std::string error;
  ASSERT_TRUE(perft_setup(fen.c_str(), error)) << error << ": " << fen;
}

MOVE find_move(const std::string& coords) {
  int first = jntw;
  occupied = tmloc[0] | tmloc[1];
  BITBOARD pn = *p_genpn, fr = *p_genfr, to = *p_gento;
  gen_moves_from(tmloc[jntm]);
  if (node->castling) gen_castling();
  MOVE found = 0;
  for (int i = first; i < jntw; i++) {
    char text[6];
    coord_text(movelist[i], text);
    if (coords == text) found = movelist[i];
  }
  // Drops the generated moves by resetting the list end, so the lookup leaves the caller's list as
  // it was.
  jntw = first;
  *p_genpn = pn, *p_genfr = fr, *p_gento = to;
  return found;
}

bool make_coords(const std::string& coords) {
  MOVE m = find_move(coords);
  if (!m || jntw >= MOVELIST_SIZE) return false;
  movelist[jntw] = m;
  mvi[jntk] = jntw++;
  if (update_db(&movelist[mvi[jntk]])) return true;
  // update_db has already changed the board when it reports an illegal move, so the move is taken
  // back here.
  downdate_db(movelist[mvi[jntk]]);
  return false;
}
