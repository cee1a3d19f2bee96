/*
 * Makes and takes back moves on the search board, updating mailbox, piece sets, attack map,
 * material, kings and key step by step instead of rebuilding them. update_db pushes a copy of the
 * node record, plays the move there, tests legality, writes the history record and lets extend
 * adjust the depth; downdate_db reverses the board changes and pops the ply. Whatever lives in the
 * node record (key, castling rights, depth, signature) comes back by the pop alone, while global
 * state such as mat_sum, mailbox and the attack map must be undone by hand. Each make therefore
 * needs exactly one take-back, in reverse order, even when update_db returned 0.
 */
#include "board/make_move.h"

#include <cstdio>
#include <cstdlib>

#include "base/edition.h"
#include "base/game_record.h"
#include "base/hash_entry.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/test_switches.h"
#include "base/tree_stats.h"
#include "board/board.h"
#include "board/material.h"
#include "board/search_data.h"

namespace {

inline void key_xor(PIECE c, int s) {
  node->key_lo ^= hashmuster[c][s].lo;
  node->key_hi ^= hashmuster[c][s].hi;
}

// Takes the man c off the material counts of the current node.
inline void take_material(PIECE c) {
  // piece_value is signed from White's view, so the total mat_sum needs the absolute value and
  // mat_balance the signed one. The signature must be reduced before calc_matbal, which classifies
  // the node from it.
  mat_sum -= std::abs(piece_value[c]);
  node->matbal -= matbal_increment[c];
  mat_balance -= piece_value[c];
  calc_matbal();
  men_count--;
}

// Clears the rights tied to square s. It is called for both from and to, since a rook captured at
// home loses its right just as a moved one does. For example s = 7 (h1) masks with 0xfe and drops
// bit 0, White short; s = 4 (e1) keeps only Black's bits 2 and 3.
inline void update_rights(int s) {
  if (!(rights_squares[node->castling] & sq_bit(s))) return;
  switch (s) {
    case 4: node->castling &= 0x0c; break;
    case 0: node->castling &= 0xfd; break;
    case 7: node->castling &= 0xfe; break;
    case 60: node->castling &= 0x03; break;
    case 56: node->castling &= 0xf7; break;
    case 63: node->castling &= 0xfb; break;
  }
}

void push_ply() {
  p_genpn++, p_gento++, p_genfr++, p_eptarget++;
  jntk++;
  // The child starts as a full copy of its parent, so later changes touch only the copy and node--
  // is enough to restore the parent.
  node[1] = node[0];
  node++;
  *p_eptarget = 0;
  epsq[jntk] = 0;
  // Remembers where the child's moves begin in the move list; downdate_db sets jntw back to this
  // mark.
  lndx[jntk] = jntw;
}

constexpr BITBOARD LIGHT_SQUARES = 0x55AA55AA55AA55AAull;
constexpr int BISHOP_TERM = 128;

// The older edition's bishop term of a promoted bishop on square s (White's view): a bishop of
// its side other than the one on s stands on a square of s's colour.
inline int bishop_term(PIECE p, int s) {
  if (!EDITION.promo_bishop_term || kind_of[p] != K_BISHOP) return 0;
  BITBOARD colour = (LIGHT_SQUARES & sq_bit(s)) ? LIGHT_SQUARES : ~LIGHT_SQUARES;
  // Square s itself is masked out, so the answer is the same before the bishop is placed (promote)
  // and while it still stands there (undo_promotion). Make and undo thus add and subtract the same
  // amount.
  if (!(tploc[p] & ~sq_bit(s) & colour)) return 0;
  return colour_of[p] == WHITE ? -BISHOP_TERM : BISHOP_TERM;
}

// The promoted piece replaces the pawn on from: material, signature and depth.
PIECE promote(MOVE m, int mover) {
  PIECE p = promo_piece[move_promo_index(m)][mover];
  // An underpromotion costs two plies of depth on top of the one update_db has already taken.
  if (kind_of[p] != K_QUEEN) node->depth = int8_t(node->depth - 2), TREE_COUNT(underpromotion);
  int d = piece_value[p] - piece_value[pawn_code[mover]];
  mat_sum += std::abs(d);
  node->matbal -= matbal_increment[pawn_code[mover]];
  // A full field keeps its count: the signature never carries into the next field.
  if ((node->matbal & matbal_field[p]) != matbal_field[p]) node->matbal += matbal_increment[p];
  mat_balance += d;
  if (int t = bishop_term(p, move_to(m))) {
    mat_balance += t;
    promo_bishop_balance += t;
  }
  calc_matbal();
  // The new piece is written on from while the piece sets still hold a pawn there, which is why
  // callers hand place the pawn's code separately as ray_code.
  mailbox[move_from(m)] = p;
  return p;
}

// Moves the man k from from to to; to is empty when quiet.
inline void place(int from, int to, PIECE k, PIECE ray_code, int mover, bool quiet) {
  BITBOARD b = sq_bit(to);
  mailbox[to] = k;
  tploc[EMPTY] &= ~b;
  tploc[k] |= b;
  tmloc[mover] |= b;
  // Only a square that was empty starts to block lines. On a capture the victim already stopped
  // them at to, so the rays beyond stay as they were.
  if (quiet) block_rays(to);
  remove_piece(from, ray_code);
  open_rays(from);
  add_attacks(to);
}

void log_bad_move(const char* who, MOVE m) {
  if (!logfile) return;
  std::fputs(who, logfile);
  fprint_move(logfile, m);
  std::fputs("\n", logfile);
}

// King steps of the checked side not held by its own men and not attacked by the checker.
int king_flights(int checked, int checker) {
  int n = 0;
  for (BITBOARD b = king_att[kingsq[checked]] & ~tmloc[checked]; b;) {
    int s = pop_lowest(b);
    if (!(attack_map[s] & tmloc[checker])) n++;
  }
  return n;
}

// Stricter than having no enemy pawns ahead: an enemy man of whatever kind inside the span makes
// the result false.
bool passer_free(int mover, int to) { return !(passer_span[mover][to] & tmloc[1 - mover]); }

bool any_attacked(BITBOARD squares, int side) {
  while (squares)
    if (attack_map[pop_lowest(squares)] & tmloc[side]) return true;
  return false;
}

// Search extensions: raise the new node's remaining depth. The move m was made at ply P.
void extend(MOVE m, int P, int mover, bool pawn_move, int n) {
  int d = node->depth;
  int from = move_from(m), to = move_to(m);
  // The earlier moves of the line are read back through mvi. Near the root the index falls below
  // zero, down to mvi[-3] when P is 1, where the slots name the empty move 0 and so carry no check
  // or capture flag.
  MOVE opp_last = movelist[mvi[P - 1]];
  MOVE own_prev = movelist[mvi[P - 2]];
  int other = 1 - mover;
  // Below depth 0 the depth is left alone and only checks matter, through check_level. It drops by
  // 2 when the same man checks twice running, the level is still above fdsplv and the mover's best
  // value is under -40; otherwise it is reset to fchklv.
  if (d < 0) {
    if (!(m & MV_CHECK)) return;
    int level = node->check_level;
    if (level > fdsplv && jntk > 1 && (own_prev & MV_CHECK) && move_to(own_prev) == from && bestv[P] < -40 &&
        iteration - level < 48)
      node->check_level = int8_t(level - 2), TREE_COUNT(qcheck_deeper);
    else
      node->check_level = int8_t(fchklv), TREE_COUNT(qcheck_level);
    return;
  }
  // 1. King capture.
  int d0 = d;
  if (kind_of[mailbox[to]] == K_KING && (m & MV_CAPTURE)) d++, TREE_COUNT(ext_king);
  // The three check rules add up, so one move can gain several plies. The branches after them
  // exclude each other: the first whose outer condition fits is final, even if its inner test then
  // grants nothing. A recapture of unequal value, for instance, is not looked at again as a pawn
  // move.
  if ((m & MV_CHECK) && jntk > 1) {
    if (feature_off(TS_EXTCHECK)) {
      node->depth = int8_t(d);
      return;
    }
    // 2.1 Check: repeated or discovered.
    bool discovered = !(attack_map[kingsq[other]] & sq_bit(to));
    // A check counts as discovered when the man now on to does not itself attack the king. The ply
    // bound keeps long check series finite: at iteration 10 the rule holds up to jntk = 7, as 2 *
    // 7 - 4 = 10.
    if (((own_prev & MV_CHECK) || discovered) && 2 * jntk - 4 <= iteration) d++, TREE_COUNT(ext_check);
    // 2.2 Contact check while behind.
    bool behind = mover == WHITE ? node->MbVal < 0 : node->MbVal > 0;
    if (king_dist[from][move_from(opp_last)] == 1 && king_dist[to][kingsq[other]] == 1 && behind) {
      d++;
      TREE_COUNT(ext_contact);
      if (d <= 1) d = 2, TREE_COUNT(ext_contact_to2);
    }
    // 2.3 Repeated check against a boxed king.
    MOVE own_fourth = movelist[mvi[P - 4]];
    if (swcheckxt && jntk > 4 && n == 1 && (own_fourth & MV_CHECK) && move_to(own_fourth) != to &&
        king_flights(other, mover) < 3)
      d++, TREE_COUNT(ext_boxed);
  } else if ((opp_last & MV_CAPTURE) && move_to(opp_last) == to) {
    // 3.1 Recapture.
    if (see_value[move_captured(opp_last)] == see_value[move_captured(m)] && !feature_off(TS_EXTRECAP))
      d++, TREE_COUNT(ext_recapture);
  } else if (node->evaluator == EV_EVAKPKP && node_stack[0].evaluator != EV_EVAKPKP) {
    // 3.2 Pawn ending entered after a White move.
    if (jntm == BLACK && jntk <= 2 * iteration && !feature_off(TS_EXTPAWN)) d++, TREE_COUNT(ext_pawn_ending);
  } else if (pawn_move) {
    // 3.3 Pawn moves: a passer pushed again in a pawn ending, a step to the 2nd or 7th rank, a free
    // passer at the horizon.
    bool kpkp_push = node->evaluator == EV_EVAKPKP && jntk > 1 && move_to(own_prev) == from && passer_free(mover, to);
    // Rank index 1 can only be reached by a Black pawn and 6 only by a White one, so no test of
    // the side is needed. The last alternative applies at depth 0 only and also wants the file
    // ahead free of attacks by the side now to move.
    if (!feature_off(TS_EXTPAWN) &&
        (kpkp_push || rank_of[to] == 1 || rank_of[to] == 6 ||
         (d == 0 && passer_free(mover, to) && !any_attacked(passer_span[mover][to] & file_mask[file_of[to]], jntm)))) {
      d++;
#ifdef MIRKOL_TREE_STATS
      if (kpkp_push) TREE_COUNT(ext_kpkp_push);
      else if (rank_of[to] == 1 || rank_of[to] == 6) TREE_COUNT(ext_pawn_rank);
      else TREE_COUNT(ext_passer);
#endif
    }
  } else if ((opp_last & MV_CHECK) && n == 1 && lndx[P] == jntw - 1) {
    // 3.4 Single reply.
    if (!feature_off(TS_EXTSINGLE)) d++, TREE_COUNT(ext_single);
  }
  if (d > d0) TREE_COUNT_PLY(extended, jntk);
  // Depth is stored in eight signed bits, hence the cap at 127.
  node->depth = int8_t(d > 127 ? 127 : d);
}

}  // namespace

int update_db(MOVE* mp) {
  MOVE m = *mp;
  int from = move_from(m), to = move_to(m);
  int mover = jntm;
  int P = jntk;
  // 1.-2.
  if (from == kingsq[mover]) kingsq[mover] = to;
  // The flag is set here rather than by the generator because it depends on the rights still held.
  // It steers the switch below and is written back through mp, so downdate_db must get the updated
  // word, not a copy taken before the call.
  if (node->castling && (rights_squares[node->castling] & (sq_bit(from) | sq_bit(to)))) m |= MV_RIGHTS;
  // 3. Push.
  push_ply();
  node->depth = int8_t(node->depth - 1);
  // 4.
  PIECE c = mailbox[from];
  bool pawn_move = c == pawn_code[mover];
  // The mover leaves the key here and re-enters after the switch with whatever mailbox[to] then
  // holds, so a promotion needs no key code of its own.
  key_xor(c, from);
  // 5.-6.
  switch (m & MV_DISPATCH) {
    case MV_CAPTURE:
      if (m & MV_SPECIAL) {
        // The pawn taken en passant stands on the rank of from and the file of to: e5 to d6 is 36
        // to 43, giving 32 | 3 = 35, d5. Its square becomes empty, so rays are opened there, and
        // to counts as quiet.
        int e = (from & ~7) | (to & 7);
        PIECE x = mailbox[e];
        key_xor(x, e);
        take_material(x);
        remove_piece(e, x);
        open_rays(e);
        place(from, to, c, c, mover, true);
      } else {
        PIECE x = mailbox[to];
        key_xor(x, to);
        take_material(x);
        remove_piece(to, x);
        place(from, to, c, c, mover, false);
      }
      break;
    case 0:
      if ((m & MV_SPECIAL) && !is_null_move(m)) {
        int f = to & 7;
        PIECE enemy_pawn = pawn_code[1 - mover];
        // The en passant square is recorded only if an enemy pawn stands beside to, with the file
        // tests preventing a wrap round the board edge. For e2 to e4 it is (12 + 28) / 2 = 20, e3.
        if ((f > 0 && mailbox[to - 1] == enemy_pawn) || (f < 7 && mailbox[to + 1] == enemy_pawn)) {
          int ep = (from + to) / 2;
          *p_eptarget = sq_bit(ep);
          epsq[jntk] = ep;
        }
      }
      place(from, to, c, c, mover, true);
      break;
    case MV_PROMO: {
      PIECE p = promote(m, mover);
      place(from, to, p, pawn_code[mover], mover, true);
      break;
    }
    case MV_RIGHTS:
      if (m & MV_CASTLE) {
        // MV_SPECIAL marks the long side here: the rook comes from file a instead of h. Its target
        // lies midway on the king's path, so e1 to c1 gives (4 + 2) / 2 = 3, d1. No rays need
        // opening at h, since no line continues past a corner.
        int h = (from & ~7) | ((m & MV_SPECIAL) ? 0 : 7);
        int r = (from + to) / 2;
        PIECE R = mailbox[h];
        key_xor(R, h);
        node->castling &= from == 4 ? 0x0c : 0x03;
        remove_piece(h, R);
        put_piece(r, R);
        add_attacks(r);
        key_xor(R, r);
      } else {
        update_rights(from);
        update_rights(to);
      }
      place(from, to, c, c, mover, true);
      break;
    case MV_PROMO | MV_CAPTURE: {
      PIECE x = mailbox[to];
      key_xor(x, to);
      PIECE p = promote(m, mover);
      take_material(x);
      remove_piece(to, x);
      place(from, to, p, pawn_code[mover], mover, false);
      break;
    }
    case MV_RIGHTS | MV_CAPTURE: {
      update_rights(from);
      update_rights(to);
      PIECE x = mailbox[to];
      key_xor(x, to);
      take_material(x);
      remove_piece(to, x);
      place(from, to, c, c, mover, false);
      break;
    }
    case MV_PROMO | MV_RIGHTS | MV_CAPTURE: {
      PIECE x = mailbox[to];
      key_xor(x, to);
      PIECE p = promote(m, mover);
      update_rights(from);
      update_rights(to);
      take_material(x);
      remove_piece(to, x);
      place(from, to, p, pawn_code[mover], mover, false);
      break;
    }
    default:  // a promotion that changes rights without a capture
      // Nothing is moved; downdate_db pops the ply.
      log_bad_move("*** update_db: ERROR in Move ", m);
      *mp = m;
      jntm = 1 - jntm;
      return 0;
  }
  // 7.
  key_xor(mailbox[to], to);
  nodes++;
  // From here on jntm is the opponent, so the legality test asks whether his men attack the
  // mover's king. Both early returns below leave the move made and the ply pushed.
  jntm = 1 - jntm;
  // 8. Legality.
  if (attack_map[kingsq[mover]] & tmloc[jntm]) {
    *mp = m | MV_BAD;
    return 0;
  }
  // 9. Ply limit.
  if (jntk >= MAX_PLY) {
    *mp = m;
    return 0;
  }
  // 10.-12.
  set_xray_mask();
  bool irreversible = (m & MV_CAPTURE) || pawn_move;
  // Search plies continue the game's history directly, at zugnr + jntk. En passant square and
  // castling rights are stored beside the key because the key updates here cover only men on
  // squares.
  LOCATION& loc = locations[zugnr + jntk];
  loc.key_lo = node->key_lo;
  loc.key_hi = node->key_hi;
  loc.irreversible = irreversible;
  loc.ep = uint8_t(epsq[jntk]);
  loc.castling = node->castling;
  loc.halfmove = irreversible ? 0 : uint8_t(locations[zugnr + jntk - 1].halfmove + 1);
  reset_generation_sets();
  // 13. Check.
  if (attack_map[kingsq[jntm]] & tmloc[mover]) {
    m |= MV_CHECK;
    srchm[jntk] = M2;
  } else {
    srchm[jntk] = M1;
  }
  // 14.-15.
  int n = ++nmoves[P];
  *mp = m;
  // Runs last because it relies on the MV_CHECK flag just set, the evaluator and MbVal from
  // calc_matbal, and n, the count of playable moves at the parent.
  extend(m, P, mover, pawn_move, n);
  return 1;
}

// Gives back the bishop term of the promoted man p on to before it is taken off.
inline void undo_bishop_term(PIECE p, int to) {
  if (int t = bishop_term(p, to)) {
    mat_balance -= t;
    promo_bishop_balance -= t;
  }
}

// Turns the man on to back into a pawn in the mailbox only; the piece sets still list the promoted
// piece. Its code is returned because the caller needs it to remove that piece, and mailbox[to] no
// longer tells it.
PIECE undo_promotion(MOVE m) {
  int from = move_from(m), to = move_to(m);
  PIECE p = mailbox[to];
  undo_bishop_term(p, to);
  sub_promo_material(p);
  block_rays(from);
  mailbox[to] = pawn_code[colour_of[p]];
  return p;
}

void undo_promo_capture(MOVE m, PIECE promoted) {
  int from = move_from(m), to = move_to(m);
  put_piece(from, pawn_code[colour_of[promoted]]);
  add_attacks(from);
  remove_piece(to, promoted);
  put_piece(to, move_captured(m));
  add_attacks(to);
  add_material(move_captured(m));
}

// Serves every capture that is neither en passant nor a promotion. The square to passes straight
// from one man to another, so its rays are not opened; only from turns from empty to occupied.
void undo_rights_capture(MOVE m) {
  int from = move_from(m), to = move_to(m);
  put_piece(from, mailbox[to]);
  add_attacks(from);
  block_rays(from);
  remove_piece(to);
  put_piece(to, move_captured(m));
  add_attacks(to);
  add_material(move_captured(m));
}

namespace {
void undo_quiet(int from, int to) {
  // The man is read from mailbox[to], so it must be put back on from before to is cleared.
  put_piece(from, mailbox[to]);
  block_rays(from);
  remove_piece(to);
  open_rays(to);
  add_attacks(from);
}
}  // namespace

void downdate_db(MOVE m) {
  int from = move_from(m), to = move_to(m);
  // Valid after a failed make as well, since update_db switches jntm on each of its exits.
  int mover = 1 - jntm;
  if (from != to) {
    switch (m & MV_DISPATCH) {
      case MV_CAPTURE:
        if (m & MV_SPECIAL) {
          int e = (from & ~7) | (to & 7);
          put_piece(e, move_captured(m));
          block_rays(e);
          add_attacks(e);
          undo_quiet(from, to);
          add_material(move_captured(m));
        } else {
          undo_rights_capture(m);
        }
        break;
      case 0:
        undo_quiet(from, to);
        break;
      case MV_PROMO: {
        PIECE p = undo_promotion(m);
        put_piece(from, mailbox[to]);
        remove_piece(to, p);
        open_rays(to);
        add_attacks(from);
        break;
      }
      case MV_RIGHTS:
        if (m & MV_CASTLE) {
          int h = (from & ~7) | ((m & MV_SPECIAL) ? 0 : 7);
          int r = (from + to) / 2;
          PIECE R = mailbox[r];
          // Only the rook is handled here; the king follows through undo_quiet. The rights
          // themselves return with the node record.
          put_piece(h, R);
          remove_piece(r, R);
          open_rays(r);
          add_attacks(h);
        }
        undo_quiet(from, to);
        break;
      case MV_PROMO | MV_CAPTURE:
      case MV_PROMO | MV_RIGHTS | MV_CAPTURE: {
        PIECE p = undo_promotion(m);
        undo_promo_capture(m, p);
        break;
      }
      case MV_RIGHTS | MV_CAPTURE:
        undo_rights_capture(m);
        break;
      default:
        log_bad_move("*** downdate_db: ERROR in Move ", m);
        break;
    }
    if (kingsq[mover] == to) kingsq[mover] = from;
    set_xray_mask();
  }
  jntw = lndx[jntk];
  jntk--;
  p_genpn--, p_gento--, p_genfr--, p_eptarget--;
  node--;
  jntm = 1 - jntm;
}

void make_null_move() {
  // The estimate is the value in the matching hash slot, or else material seen from the side to
  // move. It is read before push_ply because jntk then names the child. Above beta the null move
  // costs 4 plies, otherwise 3: depth 6 becomes 2 or 3.
  int v = hashidx[jntk] >= 0 && hashslots[jntk][hashidx[jntk]] ? hashslots[jntk][hashidx[jntk]]->value
                                                               : (jntm == WHITE ? node->MbVal : -node->MbVal);
  int b = beta[jntk];
  push_ply();
  node->depth = int8_t(node->depth - (v > b ? 4 : 3));
  LOCATION& loc = locations[zugnr + jntk];
  loc.key_lo = node->key_lo;
  loc.key_hi = node->key_hi;
  // No man moves, so board, attack map and key stay as they are. The record is marked irreversible
  // and its halfmove count starts again at 0.
  loc.irreversible = 1;
  loc.ep = 0;
  loc.castling = node->castling;
  loc.halfmove = 0;
  jntm = 1 - jntm;
  reset_generation_sets();
  nodes++;
  srchm[jntk] = M1;
}
