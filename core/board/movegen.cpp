/*
 * Appends moves to movelist at jntw, each with an ordering score. The generators work in stages on
 * sets shared through p_genfr (pieces to do), p_genpn (pawns to do) and p_gento (capture targets
 * still open). gen_moves_from and gen_quiet_from strike off the men they handle, gen_captures_to
 * the targets, so later stages skip them. Captures therefore have to be generated before
 * gen_quiet_from takes the same men off.
 */
#include "board/movegen.h"

#include "board/board.h"
#include "board/see.h"

namespace {

inline bool list_full() { return jntw >= MOVELIST_SIZE; }

// Appends a pawn move, as four moves when it promotes.
void add_pawn_move(int from, int to, MOVE extra) {
  if (list_full()) return;
  // add_move advances jntw, so the index is kept for patching the entry.
  int i = jntw;
  add_move(from, to);
  movelist[i] |= extra;
  if (to >= 56 || to < 8) {
    int s = mvorder[i];
    movelist[i] |= MV_PROMO;
    static constexpr int gains[4] = {768, 416, 256, 256};
    // A losing exchange keeps its negative score; s = 0 gives 768, 416, 256 and 256 for the four
    // choices.
    mvorder[i] = s >= 0 ? s + gains[0] : s;
    for (int p = 1; p < 4 && !list_full(); p++) {
      movelist[jntw] = movelist[i] | (MOVE(p) << 4);
      mvorder[jntw] = s >= 0 ? s + gains[p] : s;
      mvvalue[jntw] = 0;
      jntw++;
    }
  }
}

}  // namespace

void add_move(int from, int to) {
  if (list_full()) return;
  PIECE x = mailbox[to];
  MOVE m = kind_bits[mailbox[from]] | x | (MOVE(from) << 16) | (MOVE(to) << 24);
  if (x) m |= MV_CAPTURE;
  movelist[jntw] = m;
  mvorder[jntw] = see(jntm == WHITE, from, to);
  mvvalue[jntw] = 0;
  jntw++;
}

void gen_pawn_moves(BITBOARD pawns, BITBOARD targets) {
  BITBOARD empty = tploc[EMPTY];
  BITBOARD prey = (tmloc[1 - jntm] | *p_eptarget) & targets;
  BITBOARD ep = *p_eptarget;
  auto capture = [&](int from, int to) {
    if (sq_bit(to) & ep) {
      // Without this test a full list would let the lines below patch an entry past its end.
      if (list_full()) return;
      int i = jntw;
      add_move(from, to);
      // The en passant square is empty, so add_move recorded no captured man; the pawn's code and
      // the flags are added here.
      movelist[i] |= MV_CAPTURE | MV_SPECIAL | pawn_code[1 - jntm];
      mvorder[i] = 64;
    } else {
      add_pawn_move(from, to, 0);
    }
  };
  if (jntm == WHITE) {
    for (BITBOARD b = (pawns << 8) & empty & targets; b;) {
      int to = pop_lowest(b);
      add_pawn_move(to - 8, to, 0);
    }
    // Only the landing square is held to targets: a pawn on 12 passes 20, on rank_mask[2], and
    // lands on 28.
    for (BITBOARD b = ((((pawns << 8) & empty & rank_mask[2]) << 8) & empty & targets); b;) {
      int to = pop_lowest(b);
      add_pawn_move(to - 16, to, MV_SPECIAL);
    }
    // The shift wraps at the board edge: a pawn on 8 would reach 15, so not_file[7] drops it.
    for (BITBOARD b = (pawns << 7) & prey & not_file[7]; b;) {
      int to = pop_lowest(b);
      capture(to - 7, to);
    }
    for (BITBOARD b = (pawns << 9) & prey & not_file[0]; b;) {
      int to = pop_lowest(b);
      capture(to - 9, to);
    }
  } else {
    for (BITBOARD b = (pawns >> 8) & empty & targets; b;) {
      int to = pop_lowest(b);
      add_pawn_move(to + 8, to, 0);
    }
    for (BITBOARD b = ((((pawns >> 8) & empty & rank_mask[5]) >> 8) & empty & targets); b;) {
      int to = pop_lowest(b);
      add_pawn_move(to + 16, to, MV_SPECIAL);
    }
    for (BITBOARD b = (pawns >> 7) & prey & not_file[0]; b;) {
      int to = pop_lowest(b);
      capture(to + 7, to);
    }
    for (BITBOARD b = (pawns >> 9) & prey & not_file[7]; b;) {
      int to = pop_lowest(b);
      capture(to + 9, to);
    }
  }
}

namespace {

// Moves of the own men on origins; captures onto open targets only when with_captures.
template <bool with_captures>
void gen_from(BITBOARD origins) {
  for (BITBOARD b = origins & *p_genfr; b;) {
    int s = pop_lowest(b);
    const RAY_STEP* r = ray_of[mailbox[s]][s];
    // The walk ends when the table leads back to s; an occupied square jumps to next_ray, since
    // the squares behind it are out of reach.
    for (int t = r[s].next_if_empty; t != s;) {
      if (is_occupied(t)) {
        if (with_captures && (sq_bit(t) & *p_gento)) add_move(s, t);
        t = r[t].next_ray;
      } else {
        add_move(s, t);
        t = r[t].next_if_empty;
      }
    }
  }
  BITBOARD pawns = origins & *p_genpn;
  *p_genfr &= ~origins;
  *p_genpn &= ~origins;
  if (pawns) gen_pawn_moves(pawns, *p_gento);
}

}  // namespace

void gen_moves_from(BITBOARD origins) { gen_from<true>(origins); }

void gen_quiet_from(BITBOARD origins) { gen_from<false>(origins); }

void gen_captures_to(BITBOARD targets) {
  targets &= *p_gento;
  *p_gento &= ~targets;
  for (BITBOARD b = targets; b;) {
    int t = pop_lowest(b);
    for (BITBOARD a = attack_map[t] & *p_genfr; a;) add_move(pop_lowest(a), t);
  }
  // The targets are passed on because p_gento no longer holds them; the pawns stay listed for
  // other targets.
  if (*p_genpn) gen_pawn_moves(*p_genpn, targets);
}

void gen_castling() {
  int enemy = 1 - jntm;
  // Each side owns two neighbouring right bits, starting at first_right.
  for (int r = first_right[jntm]; r < first_right[jntm] + 2; r++) {
    if (!(node->castling & (1 << r)) || (castle_empty[r] & occupied)) continue;
    bool safe = true;
    for (BITBOARD b = castle_safe[r]; b && safe;)
      if (attack_map[pop_lowest(b)] & tmloc[enemy]) safe = false;
    if (!safe || list_full()) continue;
    movelist[jntw] = castle_moves[r];
    mvorder[jntw] = 100;
    mvvalue[jntw] = 0;
    jntw++;
  }
}

