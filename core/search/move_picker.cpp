/*
 * Hands out the moves of the current ply in stages: SELECT dispatches on srchm[p], and a stage
 * returns a move index, ends the node with -1, or loops on, usually into another stage. The stage,
 * the list from lndx[p] up to jntw and the mark mvi[p] survive between calls, so a call resumes
 * where the last one stopped. At full depth, captures are generated before quiet moves, so a
 * cutoff can save the quiet generation. MV_TRIED in the move word keeps a list entry from being
 * handed out twice. When a node ends here, its draw, mate or evaluation score may already have
 * been written.
 */
#include "search/move_picker.h"

#include <cstdio>
#include <cstdlib>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/run_flags.h"
#include "base/test_switches.h"
#include "base/tree_stats.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "board/material.h"
#include "board/movegen.h"
#include "board/search_data.h"
#include "board/see.h"
#include "eval/evaluate.h"  // pruned_count
#include "eval/evaluator_call.h"
#include "search/hash_table.h"
#include "search/search_root.h"
#include "search/search_vars.h"

ROOT_RECORD root_records[ROOT_MOVES];
// While set, MFREDO reopens only list indexes below 3; that stage clears it, so it acts for one
// pass.
int redo_two_moves;

namespace {

// The masked-out flags hold rights and search state, so two words for one move may differ in them;
// squares, man, captured man and promotion must still agree.
constexpr MOVE SAME_MOVE_MASK = ~(MV_RIGHTS | MV_TRIED | MV_BAD | MV_CHECK | MV_MATE);
inline bool same_move(MOVE a, MOVE b) { return ((a ^ b) & SAME_MOVE_MASK) == 0; }
inline bool untried(int i) { return !(movelist[i] & MV_TRIED); }

// Recording the index in mvi[p] is what lets move_into(p + 1) and own_previous(p + 2) find this
// move from deeper plies.
int take(int p, int i) {
  movelist[i] |= MV_TRIED;
  mvi[p] = i;
  return i;
}

// Turns a White-positive value into one seen from the side to move.
int side_value(int v) { return jntm == WHITE ? v : -v; }
int balance() { return side_value(mat_balance); }
int sv() { return side_value(node->MbVal); }
MOVE move_into(int p) { return movelist[mvi[p - 1]]; }
MOVE own_previous(int p) { return movelist[mvi[p - 2]]; }

// A White pawn on the 6th or 7th rank or a Black pawn on the 3rd or 2nd.
bool advanced_pawns() {
  return (tploc[WPAWN] & (rank_mask[5] | rank_mask[6])) || (tploc[BPAWN] & (rank_mask[2] | rank_mask[1]));
}

// Draw score with a small material term: a balance of 640 adds 10, and less than 64 either way
// adds nothing. Returns -1 so that a stage can end the node with it directly.
int contempt(int p) {
  int v = fcntmp + balance() / 64;
  value_slot() = v;
  bestv[p] = v;
  return -1;
}

// The hash move was handed out before the regular generation, which may append it a second time.
// Call this after generating, or the same move is searched twice.
void mark_hash_move(int p) {
  if (!hashmv[p]) return;
  for (int i = lndx[p]; i < jntw; i++)
    if (same_move(movelist[i], hashmv[p])) movelist[i] |= MV_TRIED;
}

void gen_captures_and_promotions() {
  gen_captures_to(tmloc[1 - jntm] | *p_eptarget);
  // Pawns one step from promotion get their full set of moves here, so quiet promotions come with
  // the captures.
  BITBOARD seventh = jntm == WHITE ? rank_mask[6] : rank_mask[1];
  if (BITBOARD pawns = *p_genpn & seventh) gen_moves_from(pawns);
}

// Index of the untried move with the highest score of at least min_score, -1 none.
int best_first(int p, const int* score, int min_score) {
  int best = -1;
  // The strict comparison keeps the earlier index on equal scores: 30, 50, 50 gives the second
  // entry.
  for (int i = lndx[p]; i < jntw; i++)
    if (untried(i) && score[i] >= min_score && (best < 0 || score[i] > score[best])) best = i;
  return best;
}

// The next untried move after mvi[p] in list order, -1 none.
int next_in_order(int p) {
  // Stages set mvi[p] to lndx[p] - 1 to restart the scan; the lower bound also covers the -1 that
  // stand_pat leaves there.
  int start = mvi[p] + 1 > lndx[p] ? mvi[p] + 1 : lndx[p];
  for (int i = start; i < jntw; i++)
    if (untried(i)) return i;
  return -1;
}

// Drops the ply's hash slot before ending the node, so hash_slot_move finds no entry for it
// afterwards.
int end_unstored(int p) {
  hashidx[p] = -1;
  hashslots[p][0] = nullptr;
  return -1;
}

// No move left: mate or stalemate when no legal move was made.
int end_of_moves(int p) {
  if (nmoves[p] > 0) return -1;
  // From ply 47 on, a node without a legal move gets the evaluation instead of a mate or stalemate
  // score.
  if (p >= 47) {
    bestv[p + 1] = -run_evaluator();
    return -1;
  }
  // Set before the check test, so a stalemating move carries the flag too; MV_CHECK on the same
  // word tells the two apart.
  if (p > 0) movelist[mvi[p - 1]] |= MV_MATE;
  if (p > 0 && (move_into(p) & MV_CHECK)) {
    value_slot() = mated_at_ply(p);
  } else {
    value_slot() = fcntmp;
    bestv[p] = fcntmp;
  }
  return -1;
}

// The checking chain: a perpetual check from a full-depth node is a draw.
bool checking_chain(int p) {
  if (!(alpha[p] < 0 && (node->check_level <= fdsplv || p >= 48))) return false;
  // Steps back over the nodes entered by this side's own moves while they are quiescence nodes
  // entered with check. From p = 9 it looks at 8, 6, 4; if 8 and 6 qualify and 4 has depth 3, the
  // chain counts. Starting from 1 the step gives -1, hence the range test below.
  int q = p - 1;
  while (q > 0 && node_stack[q].depth <= 0 && (movelist[mvi[q - 1]] & MV_CHECK)) q -= 2;
  return q >= 0 && node_stack[q].depth > 0;
}

// Stand pat of a quiescence node; -1 when the node ends, 0 to go on with captures.
int stand_pat(int p) {
  int s = sv(), v;
  // The full evaluation runs when the static value lies within poswin of the window. With poswin
  // 100, alpha 20 and beta 21, that is -80 to 121; outside it the static value may do.
  if ((s + poswin >= alpha[p] && s <= beta[p] + poswin) || node->evaluator != EV_EVALU8) {
    v = run_evaluator();
  } else {
    bool king_on_edge = (sq_bit(kingsq[0]) | sq_bit(kingsq[1])) & edge_squares;
    // With little material left, the shortcut also needs no far advanced pawn, no king on the edge
    // and a balance more than 448 away from the root's, since static values mislead most there.
    bool lazy = (mat_sum > fendgm ||
                 (!advanced_pawns() && !king_on_edge && std::abs(mat_balance - root_balance) > 448)) &&
                !feature_off(TS_LAZYQS);
    if (lazy) {
      pruned_count++;
      v = s;
      int clock = locations[zugnr + p].halfmove;
      // Fades the value towards a draw as the fifty-move limit nears: clock 41 to 59 halves it, 60
      // to 79 divides by 3. Above 40 the divisor is at least 2.
      if (clock > 40) v /= clock / 20;
      value_slot() = v;
    } else {
      v = run_evaluator();
    }
  }
  // Leaves ply p + 1 looking like a searched child that returned -v without a move or hash entry.
  mvi[p] = -1;
  hashslots[p + 1][0] = nullptr;
  hashidx[p + 1] = -1;
  bestv[p + 1] = -v;
  bstmv[p + 1] = -1;
  if (v > bestv[p]) {
    bstmv[p] = -1;
    bestv[p] = v;
  }
  // Once a move has been searched and alpha is reached, the remaining moves get a window of width
  // one.
  if (nmoves[p] > 0 && bestv[p] >= alpha[p]) ubeta[p] = bestv[p] + 1;
  TREE_COUNT(stand_pat);
  if (v >= beta[p]) TREE_COUNT(stand_pat_cut);
  if (v >= beta[p] || p >= maxply || node->evaluator == EV_EVAL0) return -1;
  return 0;
}

// The capture gives check directly or by uncovering a line to the enemy king.
bool capture_checks(MOVE m) {
  int from = move_from(m), to = move_to(m), E = kingsq[1 - jntm];
  PIECE c = mailbox[from];
  // Occupancy as it will be after the capture: the from-square empty, the target filled.
  BITBOARD all = ((tmloc[0] | tmloc[1]) & ~sq_bit(from)) | sq_bit(to);
  if (att_table[c][to] & sq_bit(E)) {
    if (!is_slider[c] || !(between(to, E) & all)) return true;
  }
  // An uncovered check needs the from-square next to the king or on an open line to it.
  if (!(king_att[E] & sq_bit(from)) && (!(queen_att[E] & sq_bit(from)) || (between(from, E) & all))) return false;
  BITBOARD behind = beyond(E, from) & all;
  if (!behind) return false;
  int b = -1;
  // The nearest man beyond the from-square on the line from the king.
  for (BITBOARD x = behind; x; x &= x - 1) {
    int s = lowest_square(x);
    if (!(between(from, s) & all)) {
      b = s;
      break;
    }
  }
  if (b < 0) return false;
  // The mailbox still shows the position before the capture. If the man lands on this same line
  // behind its old square, the captured man is read here and its colour gives false.
  PIECE q = mailbox[b];
  if (colour_of[q] != jntm) return false;
  bool straight = rank_of[E] == rank_of[from] || file_of[E] == file_of[from];
  int k = kind_of[q];
  return straight ? (k == K_ROOK || k == K_QUEEN) : (k == K_BISHOP || k == K_QUEEN);
}

// The word is the move of the man c from -> to as the generators make it (a table filled from a
// file may hold any word).
bool generated_form(MOVE hm, PIECE c, int from, int to) {
  PIECE x = mailbox[to];
  // A pawn move to an empty square is refused, which sends it to the pawn generator in
  // try_hash_move; en passant takes that way too.
  if (c == pawn_code[jntm] && !x) return false;
  // Rebuilds the word from the board; any extra or missing flag in the stored word makes the
  // comparison fail.
  MOVE word = kind_bits[c] | x | MOVE(from) << 16 | MOVE(to) << 24 | (x ? MV_CAPTURE : 0);
  MOVE rest = hm & ~(MV_RIGHTS | MV_BAD);
  if (c == pawn_code[jntm] && (to >= 56 || to < 8)) return (rest & ~MV_PROMO_IDX) == (word | MV_PROMO);
  return rest == word;
}

// Tries the hash move first; returns its index, or -1 when it cannot be played here.
int try_hash_move(int p, MOVE hm) {
  hm &= ~(MV_TRIED | MV_CHECK | MV_MATE);
  int from = move_from(hm), to = move_to(hm);
  // A stored word may hold any bits, so the squares are checked before they index the board.
  if (from > 63 || to > 63) return -1;
  PIECE c = mailbox[from];
  if (!c || colour_of[c] != jntm) return -1;
  int first = jntw;
  // Shortcut without a generator: the board itself confirms the man, the captured man and the
  // attack on the target.
  if (move_captured(hm) == mailbox[to] && (attack_map[to] & sq_bit(from)) && kind_bits[c] == (hm & MV_KIND) &&
      !(hm & MV_CASTLE) && generated_form(hm, c, from, to)) {
    if (jntw >= MOVELIST_SIZE) return -1;
    movelist[jntw] = hm;
    mvorder[jntw] = see(jntm == WHITE, from, to);
    mvvalue[jntw] = 0;
    jntw++;
  } else if (c == pawn_code[jntm]) {
    // Generates this pawn's moves now; taking the pawn out of *p_genpn below keeps later stages
    // from generating them again. If none matches, they stay in the list untried.
    gen_pawn_moves(sq_bit(from), *p_gento);
    *p_genpn &= ~sq_bit(from);
  } else if (kind_of[c] == K_KING && node->castling) {
    occupied = tmloc[0] | tmloc[1];
    gen_castling();
  }
  for (int i = first; i < jntw; i++)
    if (move_to(movelist[i]) == to && (!(hm & MV_PROMO) || move_promo_index(movelist[i]) == move_promo_index(hm))) {
      // Set only on success, so mark_hash_move later hides a move that really was handed out.
      hashmv[p] = hm;
      TREE_COUNT(hash_move_tried);
      return take(p, i);
    }
  return -1;
}

MOVE hash_slot_move(int p) {
  return hashidx[p] >= 0 && hashslots[p][hashidx[p]] ? hashslots[p][hashidx[p]]->move : 0;
}

// Late-move rules once the good quiet moves are used up; -2 to go on.
int late_moves(int p) {
  if (feature_off(TS_LATEMOVES)) {
    mvi[p] = lndx[p] - 1;
    srchm[p] = MFALL;
    return -2;
  }
  if (movecap[p] > 1 && EDITION.picker_reads_mark) return TREE_COUNT(movecap_prune), end_unstored(p);
  // Near the horizon, on even plies (the root side's turn), a node with a width-one window whose
  // best value has reached alpha stops here, for example alpha 10, ubeta 11, bestv 10.
  if (node->depth < 3 && (p & 1) == 0 && alpha[p] + 1 == ubeta[p] && bestv[p] >= alpha[p])
    return TREE_COUNT(late_prune), -1;
  // Restarts the list scan; otherwise MFALL would skip untried moves before the last one taken,
  // such as losing captures.
  mvi[p] = lndx[p] - 1;
  srchm[p] = MFALL;
  return -2;
}

}  // namespace

int SELECT() {
  int p = jntk;
  // Leaving the switch dispatches again, so a case that breaks must have changed the stage or
  // marked a move tried, or the loop would not end.
  for (;;) {
    switch (srchm[p]) {
      case M0:
        mvi[p] = lndx[p] - 1;
        srchm[p] = MFRMS0;
        break;

      case M1:
        if (node->depth > 0 && p < maxply) {
          // Razoring: a depth 1 node whose static value plus lazwin is still below alpha is
          // handled as quiescence, unless it is an endgame with far advanced pawns.
          bool razor = !swnojmtk && !feature_off(TS_RAZOR) && node->depth == 1 && sv() + lazwin < alpha[p] && node->evaluator == EV_EVALU8 &&
                       !(advanced_pawns() && mat_sum < fendgm) && (bestv[p] >= mated_at_ply(MAX_PLY) || nmoves[p] == 0);
          if (!razor) {
            gen_captures_and_promotions();
            mark_hash_move(p);
            srchm[p] = MFCAPT;
            break;
          }
          TREE_COUNT(razor);
          if (stand_pat(p) < 0) return -1;
          srchm[p] = M1X;
          break;
        }
        if (checking_chain(p)) return contempt(p);
        if (stand_pat(p) < 0) return -1;
        srchm[p] = M1X;
        break;

      // A separate stage, so that a node whose stand pat is done goes straight to its captures
      // without evaluating twice.
      case M1X:
        gen_captures_and_promotions();
        mark_hash_move(p);
        srchm[p] = MQCAPT;
        break;

      case MREFUT: {
        // The following stage is stored first because the hash move returns from inside this case.
        srchm[p] = M1;
        MOVE hm = hash_slot_move(p);
        // In check the evasions are generated at once, so the hash move is looked up among them
        // and needs no test of its own.
        if (side_in_check()) {
          int first = jntw;
          gen_evasions();
          hashmv[p] = hm;
          srchm[p] = MCPCHP;
          for (int i = first; i < jntw; i++)
            if (hm && same_move(movelist[i], hm)) return TREE_COUNT(hash_move_tried), take(p, i);
          break;
        }
        if (!(node->depth > 0 && p < maxply)) {
          if (checking_chain(p)) return contempt(p);
          // Stand pat comes before the hash move, since a cutoff here saves trying any move.
          if (stand_pat(p) < 0) return -1;
          srchm[p] = M1X;
        }
        if (hm) {
          int i = try_hash_move(p, hm);
          if (i >= 0) return i;
        }
        mvi[p] = lndx[p] - 1;
        break;
      }

      case MFCAPT: {
        // Captures scored below 0 stay untried in the list and come up again in MFALL.
        int i = best_first(p, mvorder, 0);
        if (i >= 0) return take(p, i);
        srchm[p] = MFKIL1;
        break;
      }

      case MFKIL1: {
        srchm[p] = MFKIL2;
        if (node->castling) {
          occupied = tmloc[0] | tmloc[1];
          gen_castling();
        }
        gen_quiet_from(tmloc[jntm]);
        if (node->depth > 1 && smprand[p]) {
          mvi[p] = lndx[p] - 1;
          srchm[p] = MFRAND;
          break;
        }
        mark_hash_move(p);
        // Killers are looked up among the generated moves, so one that does not fit this position
        // is simply not found.
        if (killr[p] && !feature_off(TS_KILLERS))
          for (int i = lndx[p]; i < jntw; i++)
            if (untried(i) && same_move(movelist[i], killr[p])) return take(p, i);
        break;
      }

      case MFKIL2:
        srchm[p] = MNEU;
        if (killr2[p] && !feature_off(TS_KILLERS))
          for (int i = lndx[p]; i < jntw; i++)
            if (untried(i) && same_move(movelist[i], killr2[p])) return take(p, i);
        break;

      case MNEU: {
        BITBOARD enemy = tmloc[1 - jntm], own = tmloc[jntm];
        for (int i = lndx[p]; i < jntw; i++) {
          MOVE m = movelist[i];
          if (!untried(i) || (m & MV_CAPTURE)) continue;
          int from = move_from(m), to = move_to(m);
          // Keeps quiet moves that take an attacked man to a square the enemy does not attack. A
          // defended man scores 30, an undefended one half its value, so 300 gives 150.
          if ((attack_map[to] & enemy) || !(attack_map[from] & enemy)) continue;
          mvorder[i] = (attack_map[from] & own) ? 30 : see_value[mailbox[from]] / 2;
        }
        mvi[p] = lndx[p] - 1;
        srchm[p] = MFRMSC;
        break;
      }

      case MFRMSC: {
        // The minimum of 30 matches the score MNEU gives a defended man, so those escapes are
        // included.
        int i = best_first(p, mvorder, 30);
        if (i >= 0) return take(p, i);
        if (nmoves[p] > 5) {
          int r = late_moves(p);
          if (r != -2) return r;
          break;
        }
        // History is copied once, so the order within this node stays fixed even if the counters
        // change during its search.
        for (int k = lndx[p]; k < jntw; k++)
          if (untried(k)) histscore[k] = int(history[jntm][move_from(movelist[k])][move_to(movelist[k])]);
        mvi[p] = lndx[p] - 1;
        srchm[p] = MFRMSF;
        break;
      }

      case MFRMSF: {
        if (nmoves[p] > 5) {
          int r = late_moves(p);
          if (r != -2) return r;
          break;
        }
        int best = -1;
        // Read back as unsigned, so a counter too large for int still sorts high instead of
        // negative.
        for (int k = lndx[p]; k < jntw; k++)
          if (untried(k) && unsigned(histscore[k]) > 0 && (best < 0 || unsigned(histscore[k]) > unsigned(histscore[best])))
            best = k;
        if (best >= 0) return take(p, best);
        mvi[p] = lndx[p] - 1;
        srchm[p] = MFALL;
        break;
      }

      case MFALL: {
        int i = next_in_order(p);
        if (i >= 0) return take(p, i);
        return end_of_moves(p);
      }

      case MFRAND: {
        if (movecap[p] && movecap[p] < nmoves[p] && EDITION.picker_reads_mark) return end_unstored(p);
        // Read again on each call: once the slot holds a result at least as deep as this node
        // needs, the random search ends.
        if (hashidx[p] >= 0 && hashslots[p][hashidx[p]] && hashslots[p][hashidx[p]]->depth >= node->depth)
          return end_unstored(p);
        if (hashidx[p] < 0 && movecap[p] == 0 && logfile) std::fprintf(logfile, "SMP select error ply %d hashindex < 0\n", p);
        int count = 0;
        for (int k = lndx[p]; k < jntw; k++) count += untried(k);
        if (count == 0) return -1;
        // Counts down over untried moves only, so a pick of 2 takes the third untried one.
        int pick = count == 1 ? 0 : std::rand() % count;
        for (int k = lndx[p]; k < jntw; k++)
          if (untried(k) && pick-- == 0) return take(p, k);
        return -1;
      }

      case MQCAPT: {
        int i = best_first(p, mvorder, 0);
        if (i >= 0) {
          MOVE m = movelist[i];
          int margin = maxposval > 96 ? maxposval : 96;
          // Delta pruning with a margin of at least 96: score 300, margin 96 and balance 100 give
          // 496, so at alpha 500 the capture is dropped unless it is kept as a check.
          int estimate = mvorder[i] + margin + balance();
          if (!(m & MV_CAPTURE) || estimate >= alpha[p] || node->evaluator != EV_EVALU8 || feature_off(TS_DELTA))
            return take(p, i);
          bool keep = (node->depth == 0 || (own_previous(p) & MV_CHECK)) && capture_checks(m);
          if (keep) return TREE_COUNT(delta_kept), take(p, i);
          TREE_COUNT(delta_pruned);
          // The pruned capture still lifts the best value to its score without the margin, 400 in
          // that case.
          int b = mvorder[i] + balance();
          if (b > bestv[p]) bestv[p] = b;
          movelist[i] |= MV_TRIED;
          break;
        }
        if (!(own_previous(p) & MV_CHECK) && node_stack[p - 1 >= 0 ? p - 1 : 0].depth < 0) return -1;
        // The higher bound wins: with check_level -2 and iteration - maxply at -4, depth -2 still
        // generates quiet checks and depth -3 ends.
        int level = node->check_level > iteration - maxply ? node->check_level : iteration - maxply;
        if (node->depth < level || feature_off(TS_QCHECKS)) return -1;
        genchk(0);
        TREE_COUNT(qchecks_generated);
        mvi[p] = lndx[p] - 1;
        srchm[p] = MQCHCK;
        break;
      }

      case MQCHCK: {
        // Prefers a check by the man that made this side's previous move, then the first one in
        // the list; negative scores are passed over.
        int again = move_to(own_previous(p));
        int first = -1;
        for (int k = lndx[p]; k < jntw; k++) {
          if (!untried(k) || mvorder[k] < 0) continue;
          if (move_from(movelist[k]) == again) return take(p, k);
          if (first < 0) first = k;
        }
        return first >= 0 ? take(p, first) : -1;
      }

      case M2: {
        if (p < maxply) {
          gen_evasions();
          mark_hash_move(p);
          mvi[p] = lndx[p] - 1;
          srchm[p] = MCPCHP;
          break;
        }
        if (p >= 48) {
          // Past ply 48, a full-depth node among this side's earlier plies makes the line a draw
          // instead of evaluating a position in check.
          int q = p - 2;
          while (q > 1 && node_stack[q].depth <= 0) q -= 2;
          if (node_stack[q].depth > 0) return contempt(p);
        }
        int v = run_evaluator();
        bestv[p + 1] = -v;
        if (v > bestv[p]) {
          bestv[p] = v;
          bstmv[p] = mvi[p];
        }
        if (nmoves[p] > 0 && bestv[p] >= alpha[p]) ubeta[p] = bestv[p] + 1;
        return -1;
      }

      case MCPCHP: {
        // The very low minimum lets losing evasions through as well, because mate may be declared
        // only after they have been tried.
        int i = best_first(p, mvorder, -(1 << 30));
        if (i >= 0) return take(p, i);
        return end_of_moves(p);
      }

      case MFREDO: {
        // Cuts the list back to the root moves, dropping what deeper plies appended.
        jntw = lndx[1];
        nmoves[0] = 0;
        int last = redo_two_moves ? (lndx[1] < 3 ? lndx[1] : 3) : lndx[1];
        for (int k = lndx[0]; k < last; k++)
          if (!(movelist[k] & MV_BAD)) movelist[k] &= ~MV_TRIED;
        redo_two_moves = 0;
        mvi[0] = lndx[0] - 1;
        srchm[0] = MFRMS0;
        break;
      }

      case MFRMS0: {
        for (int k = mvi[0] + 1 > lndx[0] ? mvi[0] + 1 : lndx[0]; k < lndx[1]; k++) {
          if (!untried(k)) continue;
          if (root_records[k].lost && !inpb) {
            movelist[k] |= MV_TRIED;
            // Counting the skipped move keeps nmoves[0] above 0, so a root with only lost moves
            // left is not scored as having no legal move.
            nmoves[0]++;
            continue;
          }
          if (smp_index == 0 && (uci_mode || (sw_statistics && !inpb))) display_hooks.show_currmove(k);
          return take(0, k);
        }
        if (nmoves[0] > 0) return -1;
        return end_of_moves(0);
      }

      default:
        // An unknown stage is logged and ends the node instead of looping forever.
        if (logfile) std::fprintf(logfile, "SELECT: ERROR srchm[%d]= %d\n", p, srchm[p]);
        return -1;
    }
  }
}
