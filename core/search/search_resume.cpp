/*
 * Keeps one interrupted search in a static record and can set it going again at the ply where it
 * stopped. keep_interrupted_search copies the search arrays, lists and counters;
 * restore_interrupted_search checks that the root position and hash table still match, copies them
 * back and replays the moves from the root to bring the board to that ply. Replaying writes some
 * of the same arrays, so these are put back a second time afterwards. A kept state serves one
 * restore attempt, whether it succeeds or not.
 */
#include "search/search_resume.h"

#include <cstring>

#include "base/game_record.h"
#include "board/board.h"
#include "board/make_move.h"
#include "board/search_data.h"
#include "eval/pawn_hash.h"
#include "search/hash_table.h"
#include "search/search_root.h"

namespace {

// Everything of the search that the front end may overwrite between the interruption and the
// resumed search (it builds the game's move lists on the same board and arrays).
struct KEPT_SEARCH {
  int valid;
  uint32_t key_lo, key_hi;  // the root position
  int side, game_ply;
  const HASH_ENTRY* table;  // the hash table the probe marks point into
  uint32_t table_mask;
  int ply, list_end;
  long node_count;
  int iteration_now;
  MOVE moves[MOVELIST_SIZE];
  int values[MOVELIST_SIZE], order[MOVELIST_SIZE], hist[sizeof histscore / sizeof histscore[0]];
  NODE_REC nodes_at[PLY_SLOTS];
  BITBOARD genpn[PLY_SLOTS], genfr[PLY_SLOTS], gento[PLY_SLOTS], eptarget[PLY_SLOTS];
  int ep[PLY_SLOTS];
  // first[q + 1] doubles as the list end of ply q, which the replay needs.
  int first[PLY_SLOTS + 1];
  KEY_WORD pawn_keys[PLY_SLOTS];
  int mvi_all[PLY_ROOM_BELOW + PLY_ARRAY];
  int state[PLY_ARRAY], made[PLY_ARRAY], lo[PLY_ARRAY], hi[PLY_ARRAY], upper[PLY_ARRAY], best[PLY_ARRAY];
  int best_index[PLY_ARRAY], again[PLY_ARRAY];
  MOVE line[PLY_ARRAY][PLY_ARRAY];
  int line_len[PLY_ARRAY];
  MOVE killer[PLY_ARRAY], killer2[PLY_ARRAY];
  HASH_ENTRY* slots[PLY_ARRAY][MAX_PROBES];
  int slot_index[PLY_ARRAY];
  MOVE hash_move[PLY_ARRAY];
  int cap[PLY_ARRAY], random_order[PLY_ARRAY];
  int null_ok, no_null;
  ROOT_RECORD records[ROOT_MOVES];
};
KEPT_SEARCH kept;

// Both arrays must agree in element type and length or the call does not compile, so a resized
// search array cannot be copied short.
template <class T, size_t N>
void copy(T (&to)[N], const T (&from)[N]) {
  std::memcpy(to, from, sizeof to);
}

// The arrays that making a move writes: back to what they were when the search stopped.
void put_back_ply_arrays() {
  copy(node_stack, kept.nodes_at);
  copy(genpn_stack, kept.genpn);
  copy(genfr_stack, kept.genfr);
  copy(gento_stack, kept.gento);
  copy(eptarget_stack, kept.eptarget);
  copy(epsq, kept.ep);
  copy(lndx, kept.first);
  copy(pawn_key, kept.pawn_keys);
  copy(srchm, kept.state);
  copy(nmoves, kept.made);
}

}  // namespace

void keep_interrupted_search(int ply, int list_end) {
  // A ply or list end outside these ranges is not kept, and the refusal also drops a state kept
  // earlier.
  if (ply < 0 || ply >= MAX_PLY || list_end < 1 || list_end > MOVELIST_SIZE) {
    kept.valid = 0;
    return;
  }
  kept.key_lo = node_stack[0].key_lo;
  kept.key_hi = node_stack[0].key_hi;
  kept.side = jntm;
  kept.game_ply = zugnr;
  kept.table = hash_lite;
  kept.table_mask = hashmask;
  kept.ply = ply;
  kept.list_end = list_end;
  kept.node_count = nodes;
  kept.iteration_now = iteration;
  copy(kept.moves, movelist);
  copy(kept.values, mvvalue);
  copy(kept.order, mvorder);
  copy(kept.hist, histscore);
  copy(kept.nodes_at, node_stack);
  copy(kept.genpn, genpn_stack);
  copy(kept.genfr, genfr_stack);
  copy(kept.gento, gento_stack);
  copy(kept.eptarget, eptarget_stack);
  copy(kept.ep, epsq);
  copy(kept.first, lndx);
  copy(kept.pawn_keys, pawn_key);
  copy(kept.mvi_all, mvi_store);
  copy(kept.state, srchm);
  copy(kept.made, nmoves);
  copy(kept.lo, alpha);
  copy(kept.hi, beta);
  copy(kept.upper, ubeta);
  copy(kept.best, bestv);
  copy(kept.best_index, bstmv);
  copy(kept.again, research);
  copy(kept.line, PV);
  copy(kept.line_len, PV_len);
  copy(kept.killer, killr);
  copy(kept.killer2, killr2);
  copy(kept.slots, hashslots);
  copy(kept.slot_index, hashidx);
  copy(kept.hash_move, hashmv);
  copy(kept.cap, movecap);
  copy(kept.random_order, smprand);
  kept.null_ok = nullok;
  kept.no_null = nonull;
  copy(kept.records, root_records);
  kept.valid = 1;
}

namespace {
bool interrupted_search_fits() {
  // jntk == 0 demands a board at the root. The hash table must have the same address and mask,
  // because the kept slots are pointers into it.
  return kept.valid && jntk == 0 && node_stack[0].key_lo == kept.key_lo && node_stack[0].key_hi == kept.key_hi &&
         node_stack[0].castling == kept.nodes_at[0].castling && epsq[0] == kept.ep[0] && jntm == kept.side && zugnr == kept.game_ply && hash_lite == kept.table && hashmask == kept.table_mask;
}
}  // namespace

bool restore_interrupted_search() {
  if (!interrupted_search_fits()) {
    kept.valid = 0;
    return false;
  }
  // Cleared before the work starts, so a failed replay cannot be tried again from the same record.
  kept.valid = 0;
  // Needed only when the replay fails: the caller then gets its own list end and node count back.
  int entry_list_end = jntw;
  long entry_nodes = nodes;
  iteration = kept.iteration_now;
  copy(movelist, kept.moves);
  copy(mvvalue, kept.values);
  copy(mvorder, kept.order);
  copy(histscore, kept.hist);
  copy(mvi_store, kept.mvi_all);
  copy(alpha, kept.lo);
  copy(beta, kept.hi);
  copy(ubeta, kept.upper);
  copy(bestv, kept.best);
  copy(bstmv, kept.best_index);
  copy(research, kept.again);
  copy(PV, kept.line);
  copy(PV_len, kept.line_len);
  copy(killr, kept.killer);
  copy(killr2, kept.killer2);
  copy(hashslots, kept.slots);
  copy(hashidx, kept.slot_index);
  copy(hashmv, kept.hash_move);
  copy(movecap, kept.cap);
  copy(smprand, kept.random_order);
  copy(root_records, kept.records);
  put_back_ply_arrays();
  // The moves down to the interrupted ply, each with the list end its ply had.
  for (int q = 0; q < kept.ply; q++) {
    // The list end comes from the record, as lndx is written while moves are made. For a kept ply
    // of 2 the loop uses first[1] and then first[2].
    jntw = kept.first[q + 1];
    bool made;
    if (mvi[q] == 0) {
      make_null_move();
      made = true;
    } else {
      made = update_db(&movelist[mvi[q]]) != 0;
    }
    // One move that cannot be made ends the resume: those already made are unmade, last first, so
    // that false is returned with the board at the root.
    if (!made) {
      while (jntk > 0) downdate_db(movelist[mvi[jntk - 1]]);
      put_back_ply_arrays();
      jntw = entry_list_end;
      nodes = entry_nodes;
      return false;
    }
  }
  // Making the moves again set their plies' depths, picker states and counts anew.
  put_back_ply_arrays();
  nullok = kept.null_ok;
  nonull = kept.no_null;
  // After a replay jntw still ends the list of the ply before, so the kept ply gets its own end
  // back.
  jntw = kept.list_end;
  nodes = kept.node_count;
  return true;
}

void drop_interrupted_search() { kept.valid = 0; }
