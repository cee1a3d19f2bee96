#include "search/tree_search.h"

#include "base/game_record.h"
#include "base/test_switches.h"
#include "base/tree_stats.h"
#include "board/board.h"
#include "board/draw_tests.h"
#include "board/make_move.h"
#include "board/material.h"
#include "board/search_data.h"
#include "eval/evaluator_call.h"
#include "search/hash_table.h"
#include "search/move_picker.h"
#include "search/node_tables.h"
#include "search/search_vars.h"

int polling;
long next_poll;
long poll_interval = 500;
long null_verifications;
int tree_fresh = 1;
int stopped_ply;
int stopped_list_end;

namespace {

enum STEP { ENTER, NEXT, MAKE, FINISH };
STEP resume_step = MAKE;

inline int max2(int a, int b) { return a > b ? a : b; }
// Turns a value seen from White's side into one for the side to move.
inline int side_value(int v) { return jntm == WHITE ? v : -v; }
// Pieces other than pawns and king of the side to move.
inline int own_pieces() { return jntm == WHITE ? node->piece_counts >> 4 : node->piece_counts & 15; }

// Value of a repeated position: the draw value, or a perpetual check against a cornered side.
int repetition_value(int p) {
  int v = fcntmp;
  if (mat_sum > fendgm && p >= 2) {
    // The move into ply p - 1 gave check and fewer than three moves were listed there, so the
    // checking side, now to move, gets 36. The next line is the mirror case with -36.
    if ((movelist[mvi[p - 2]] & MV_CHECK) && lndx[p] - lndx[p - 1] < 3) v = 36;
    else if ((movelist[mvi[p - 1]] & MV_CHECK) && p >= 3 && lndx[p - 1] - lndx[p - 2] < 3) v = -36;
  }
  return v;
}

// Folds a quiet cut move into the killers or the history.
bool quiet_real_move(MOVE m) { return !is_null_move(m) && !(m & (MV_CAPTURE | MV_PROMO)); }

}  // namespace

int search_tree() {
  STEP step;
  bool with_poll = true;
  if (tree_fresh) {
    tree_fresh = 0;
    node->check_level = int8_t(fchklv);
    step = ENTER;
  } else {
    step = resume_step;
  }
  for (;;) {
    int p = jntk;
    switch (step) {
      case MAKE: {
        // 1. Poll.
        if (with_poll && polling && nodes > next_poll) {
          next_poll += poll_interval;
          int list_end = jntw;
          int r = poll_search();
          if (r) {
            resume_step = MAKE;
            stopped_ply = p;
            stopped_list_end = list_end;
            return r;
          }
        }
        with_poll = true;
        // 2.-3. Make the move and enter the child.
        if (!update_db(&movelist[mvi[p]])) {
          downdate_db(movelist[mvi[p]]);
          step = NEXT;
          break;
        }
        int c = p + 1;
        alpha[c] = -ubeta[p];
        beta[c] = -max2(alpha[p], bestv[p]);
        step = ENTER;
        break;
      }

      case ENTER: {
        ubeta[p] = beta[p];
        TREE_COUNT_PLY(nodes, p);
        if (node->depth <= 0) TREE_COUNT_PLY(qnodes, p);
        TREE_MAX_PLY(p);
        // 2. Repetition.
        int rep = check_repetition();
        if (rep >= 0 && !(bbsearch1 && rep < zugnr && (p & 1) == 0)) {
          hashslots[p][0] = nullptr;
          hashidx[p] = -1;
          bestv[p] = repetition_value(p);
          TREE_COUNT(repetitions);
          step = FINISH;
          break;
        }
        // 3. A normal node.
        bestv[p] = -ZV;
        bstmv[p] = -1;
        research[p] = 0;
        PV_len[p + 1] = 0;
        hashmv[p] = 0;
        nmoves[p] = 0;
        hashidx[p] = -1;
        hashslots[p][0] = nullptr;
        smprand[p] = 0;
        mvi[p] = lndx[p] - 1;
        if (node->depth < 0) {
          step = NEXT;
          break;
        }
        // 4. Transposition table.
        nullok = 1;
        nonull = 0;
        TREE_COUNT(hash_probes);
        if (node->depth > 0) TREE_COUNT(full_probes);
        if (probe_hash()) {
          TREE_COUNT(hash_hits);
          TREE_COUNT(hash_cuts);
          if (node->depth > 0) TREE_COUNT(full_hits), TREE_COUNT(full_cuts);
          step = FINISH;
          break;
        }
        if (hashidx[p] >= 0) {
          TREE_COUNT(hash_hits);
          if (node->depth > 0) TREE_COUNT(full_hits);
        }
        // 5.-6. Bitbases and tablebases.
        if (probe_node_tables()) {
          step = FINISH;
          break;
        }
        // 7. The hash move comes first.
        MOVE hm = hashidx[p] >= 0 && hashslots[p][hashidx[p]] ? hashslots[p][hashidx[p]]->move : 0;
        if (hm) srchm[p] = MREFUT;
        if (hm && node->depth > 0) TREE_COUNT(hash_move_avail);
        // 8. Null move.
        MOVE into = movelist[mvi[p - 1]];
        if (!nonull && nullok && node->depth > 0 && node->evaluator == EV_EVALU8 && alpha[p] + 1 == beta[p] &&
            !is_null_move(into) && !(into & MV_CHECK) && !(srchm[p] == MREFUT && (hm & (MV_CAPTURE | MV_MATE))) &&
            own_pieces() > 0 && !bbsearch && jntk < MAX_PLY && !feature_off(TS_NULLMOVE)) {
          mvi[p] = 0;
          make_null_move();
          TREE_COUNT(null_tried);
          if (node->depth == node_stack[p].depth - 4) TREE_COUNT(null_deep);
          int c = p + 1;
          alpha[c] = -ubeta[p];
          beta[c] = -max2(alpha[p], bestv[p]);
          step = ENTER;
          break;
        }
        step = NEXT;
        break;
      }

      case NEXT: {
        int i = SELECT();
        if (i > 0) {
          step = MAKE;
          break;
        }
        if (nmoves[p] == 0) {
          int v = value_slot();
          if (v > bestv[p]) bestv[p] = v;
          bstmv[p] = -1;
        }
        step = FINISH;
        break;
      }

      case FINISH: {
        int c = p;
        if (node->depth > 0 && bestv[c] <= alpha[c]) TREE_COUNT(all_nodes);
        if (c <= 1) return 0;
        p = c - 1;
        MOVE m = movelist[mvi[p]];
        downdate_db(m);
        NODE_REC* n = node;
        bool was_null = mvi[p] == 0;
        // 1. Threat extension.
        if (n->depth > 0 && was_null && side_value(n->MbVal) > alpha[p] && -bestv[c] < alpha[p] - 192 && n->depth < 3 &&
            !feature_off(TS_THREAT))
          n->depth = int8_t(n->depth + 1), TREE_COUNT(threat), TREE_COUNT_PLY(threat_at, p);
        // 2. Store.
        if (node_stack[c].depth >= 0 && (hashidx[c] >= 0 || hashslots[c][0])) store_hash(c);
        // 3. Re-search with the full window.
        int v = -bestv[c];
        if (n->depth > 0 && !research[p] && v > max2(alpha[p], bestv[p]) && v < beta[p] && ubeta[p] != beta[p] &&
            nmoves[p] > 1) {
          ubeta[p] = beta[p];
          research[p] = 1;
          nmoves[p]--;
          TREE_COUNT(research);
          int old = bestv[c];
          if (update_db(&movelist[mvi[p]])) {
            alpha[c] = -beta[p];
            beta[c] = old;
            step = ENTER;
            break;
          }
          downdate_db(movelist[mvi[p]]);
        }
        // 4.
        research[p] = 0;
        // 5. Null-move verification with few pieces.
        if (n->depth > 0 && (n->depth > 3 || bestv[c] < mated_at_ply(MAX_PLY)) && was_null && v > alpha[p] && own_pieces() < 2 &&
            !feature_off(TS_NULLVERIFY)) {
          n->depth = int8_t(max2(n->depth, 4) - 3);
          null_verifications++;
          step = NEXT;
          break;
        }
        // 6. A better move.
        if (v > bestv[p]) {
          bestv[p] = v;
          bstmv[p] = mvi[p];
          if (v > alpha[p] && n->depth > 0) {
            // A line ends before a null move: the null child's line is no line of the game.
            PV[p][0] = m;
            int len = PV_len[c] < MAX_PLY ? PV_len[c] : MAX_PLY - 1;
            for (int k = 0; k < len; k++) PV[p][k + 1] = PV[c][k];
            PV_len[p] = was_null ? 0 : len + 1;
            if (quiet_real_move(m) && !side_in_check() && m != killr[p] && !feature_off(TS_KILLERS)) {
              killr2[p] = killr[p];
              killr[p] = m | (bestv[p] >= EDITION.mate_range ? MV_MATE : 0);
            }
          }
        }
        // 7. Cut.
#ifdef MIRKOL_TREE_STATS
        if (was_null) {
          if (bestv[p] >= beta[p]) TREE_COUNT(null_cut);
          else TREE_COUNT(null_fail);
        } else if (bestv[p] >= beta[p] && n->depth > 0) {
          TREE_COUNT(cut_nodes);
          if (nmoves[p] == 1) TREE_COUNT(cut_first);
          else TREE_COUNT(cut_later);
          if (hashmv[p] && ((hashmv[p] ^ m) & 0xffff0000u) == 0) TREE_COUNT(hash_move_cuts);
        }
#endif
        if (bestv[p] >= beta[p]) {
          if (n->depth > 0 && quiet_real_move(m) && !side_in_check() && !inpb && swhistory && !feature_off(TS_HISTORY))
            history[jntm][move_from(m)][move_to(m)] += uint32_t(n->depth * n->depth);
          step = FINISH;
          break;
        }
        // 8. The next move.
        ubeta[p] = max2(bestv[p], alpha[p]) + 1;
        PV_len[p + 1] = 0;
        with_poll = false;
        step = NEXT;
        break;
      }
    }
  }
}
