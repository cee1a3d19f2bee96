/*
 * Generates two special kinds of moves for the side to move: answers to a check, and moves likely
 * to give one. Both read the mailbox, the piece sets and the current ply's generation sets, and
 * append to the shared move list at jntw through add_move. gen_evasions also relies on the attack
 * map being up to date, while genchk works out its lines from the geometry tables and the occupied
 * squares.
 */
#include "base/log_streams.h"
#include "board/board.h"
#include "board/movegen.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

// Without a check nothing is added. Against a double check only king moves are tried, since no
// other man can answer two checkers. The king is taken out of *p_genfr while other men capture or
// interpose, because its own moves need the attack test at the end. The checker's square is then
// reopened in *p_gento, so that the king may capture there.
void gen_evasions() {
  int K = kingsq[jntm];
  int enemy = 1 - jntm;
  BITBOARD checkers = attack_map[K] & tmloc[enemy];
  if (!checkers) return;
  int c = lowest_square(checkers);
  bool slider = is_slider[mailbox[c]];
  bool single = !more_than_one(checkers);
  if (single) {
    // 1.-2. Capture the checker, or step into its line.
    *p_genfr &= ~sq_bit(K);
    gen_captures_to(sq_bit(c));
    if (slider) gen_captures_to(between(K, c));
    // 3. A pawn that just checked by a double step is taken en passant.
    int ep = epsq[jntk];
    int krank = rank_of[K];
    // Example for White: king c4, Black plays d7-d5, so ep is d6, two ranks ahead and one file
    // aside, or 21 mailbox steps. The pawn to take stands on d5, ep - 8, and the capturers on c5
    // or e5.
    if (ep && krank == (jntm == WHITE ? 3 : 4)) {
      int mk = sq_to_mb[K];
      int step = jntm == WHITE ? 1 : -1;
      if (mb120[mk + 19 * step] == ep || mb120[mk + 21 * step] == ep) {
        int t = jntm == WHITE ? ep - 8 : ep + 8;
        PIECE own_pawn = pawn_code[jntm];
        for (int side_sq : {t - 1, t + 1}) {
          // Without the file test, a5 - 1 would be h4, on the other edge of the board.
          if ((side_sq == t - 1 && file_of[t] == 0) || (side_sq == t + 1 && file_of[t] == 7)) continue;
          if (mailbox[side_sq] != own_pawn || jntw >= MOVELIST_SIZE) continue;
          int i = jntw;
          add_move(side_sq, ep);
          movelist[i] |= MV_CAPTURE | MV_SPECIAL | mailbox[t];
          mvorder[i] = 64;
        }
      }
    }
    *p_genfr |= sq_bit(K);
    *p_gento |= sq_bit(c);
  }
  // 4. King moves.
  BITBOARD targets = king_att[K] & *p_gento;
  // The king itself stops the checker's ray, so the attack map does not show the square behind it.
  // With a rook on e8 and the king on e4, e3 looks free but is still on the rook's line.
  if (single && slider) targets &= ~beyond(c, K);
  for (BITBOARD b = targets; b;) {
    int t = pop_lowest(b);
    // Attack walks also mark occupied squares, so a defended enemy man counts as attacked and is
    // not taken.
    if (!(attack_map[t] & tmloc[enemy])) add_move(K, t);
  }
  *p_genfr &= ~sq_bit(K);
}

namespace {

// The victim is passed in because it does not stand on the target square. The index is noted
// before add_move, so the flags reach the entry just added.
void add_ep_capture(int from, int to, PIECE victim) {
  if (jntw >= MOVELIST_SIZE) return;
  int i = jntw;
  add_move(from, to);
  movelist[i] |= MV_CAPTURE | MV_SPECIAL | victim;
  mvorder[i] = 64;
}

// The square one mailbox step away, or -1 off the board.
inline int mb_step(int s, int delta) { return mb120[sq_to_mb[s] + delta]; }

}  // namespace

void genchk(int with_captures) {
  int E = kingsq[1 - jntm];
  BITBOARD own = tmloc[jntm], enemy = tmloc[1 - jntm];
  BITBOARD all = own | enemy;
  BITBOARD T = tploc[EMPTY] | (with_captures ? enemy : 0);
  // 1. Pieces.
  for (BITBOARD men = own; men;) {
    int sq = pop_lowest(men);
    PIECE c = mailbox[sq];
    switch (kind_of[c]) {
      case K_PAWN:
        break;
      case K_KNIGHT:
        // A knight checks from exactly the squares a knight on E would attack.
        for (BITBOARD b = knight_att[sq] & knight_att[E] & T; b;) add_move(sq, pop_lowest(b));
        break;
      case K_BISHOP:
      case K_ROOK:
      case K_QUEEN: {
        const BITBOARD* A = att_table[c];
        // Attacks are symmetric, so these are the squares the man can reach that also see the
        // king. A rook on a1 against a king on e8 gets a8 and e1.
        BITBOARD direct = A[sq] & A[E];
        if (A[sq] & sq_bit(E)) {
          BITBOARD B = between(sq, E) & all;
          // With exactly one man in between, moving it opens the line if it is our own; if it is
          // an enemy, capturing it gives check from there.
          if (B && !more_than_one(B)) {
            int b = lowest_square(B);
            if (own & B) gen_moves_from(B);
            else if (with_captures) add_move(sq, b);
          }
          direct &= ~line_through(E, sq);
        }
        for (BITBOARD b = direct; b;) {
          int s = pop_lowest(b);
          if (between(sq, s) & all) continue;
          if (between(E, s) & all) continue;
          if (is_occupied(s) && !(with_captures && (enemy & sq_bit(s)))) continue;
          add_move(sq, s);
        }
        break;
      }
      case K_KING:
        // Castling puts the rook on the d or f file, so it can check only a king on one of those.
        // Blockers on the file are not examined here.
        if (node->castling && file_of[sq] == 4 && (file_of[E] == 3 || file_of[E] == 5)) {
          occupied = all;
          gen_castling();
        }
        break;
      default:
        if (logfile) {
          std::fprintf(logfile, "*** genchk: ERROR unknown piecetype %d of %d on square %c%c %d\n", kind_of[c], c,
                       'a' + file_of[sq], '1' + rank_of[sq], sq);
          if (fatal_dump) fatal_dump(logfile);
        }
        std::exit(-1);
    }
  }
  // 2. Pawn pushes that check; 3. pawn captures that check.
  PIECE pawn = pawn_code[jntm];
  int fwd = jntm == WHITE ? 10 : -10;   // one rank ahead in the mailbox
  int double_rank = jntm == WHITE ? 4 : 3;
  for (int side = 0; side < 2; side++) {
    int beside = side == 0 ? -1 : 1;
    if (jntm == BLACK) beside = -beside;  // Black's first checking square is E + 9
    // L is a square from which our pawn would attack the king: d7 or f7 against a king on e8 when
    // White moves. Off the board it is -1 and must not index mailbox.
    int L = mb_step(E, -fwd + beside);
    if (L < 0) continue;
    if (!is_occupied(L)) {
      int one = mb_step(L, -fwd);
      if (one >= 0 && mailbox[one] == pawn) {
        // A double step can reach L only from the pawns' starting rank: a White pawn d2-d4 checks
        // a king on e5, whose rank index is 4.
        add_move(one, L);
      } else if (one >= 0 && !is_occupied(one) && rank_of[E] == double_rank) {
        int two = mb_step(one, -fwd);
        if (two >= 0 && mailbox[two] == pawn) {
          int i = jntw;
          add_move(two, L);
          if (i < jntw) movelist[i] |= MV_SPECIAL;
        }
      }
    }
    if (with_captures) {
      int from = mb_step(E, -2 * fwd + 2 * beside);
      if (from >= 0 && mailbox[from] == pawn) {
        if (enemy & sq_bit(L)) add_move(from, L);
        else if (*p_eptarget & sq_bit(L)) add_ep_capture(from, L, pawn_code[1 - jntm]);
      }
    }
  }
}
