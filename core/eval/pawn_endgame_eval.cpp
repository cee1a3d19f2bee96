// Pawn endings (EVAKPKP) and bishops and pawns against pawns (evalbp).
#include <climits>
#include <cstdlib>

#include "eval/endgame_eval.h"
#include "eval/eval_state.h"
#include "eval/eval_vars.h"
#include "eval/evaluate.h"

namespace {

constexpr int A1 = 0, B1 = 1, C1 = 2, F1 = 5, G1 = 6, H1 = 7, A2 = 8, B2 = 9, C2 = 10, F2 = 13, G2 = 14, H2 = 15;
constexpr int A3 = 16, B3 = 17, G3 = 22, H3 = 23, A4 = 24, H4 = 31, A5 = 32, H5 = 39;
constexpr int A6 = 40, B6 = 41, G6 = 46, H6 = 47, A7 = 48, B7 = 49, C7 = 50, F7 = 53, G7 = 54, H7 = 55;
constexpr int A8 = 56, B8 = 57, C8 = 58, F8 = 61, G8 = 62, H8 = 63;

BITBOARD two_squares(int a, int b) { return sq_bit(a) | sq_bit(b); }

bool on(int s, PIECE c) { return mailbox[s] == c; }
bool king_in(int side, BITBOARD set) { return (set & sq_bit(kingsq[side])) != 0; }
bool adjacent(int a, int b) { return king_dist[a][b] == 1; }

// Four fortress draws of two pawns against one.
bool pawn_fortress() {
  // Looks for a blocked pair on the rook file, such as white h5 against black h6, with the extra
  // pawn on g6 or g7. The a-file cases mirror this by file, and the second half mirrors it by
  // colour.
  int wn = count_bits(tploc[WPAWN]), bn = count_bits(tploc[BPAWN]);
  int wk = kingsq[WHITE], bk = kingsq[BLACK];
  // corner_block is indexed 0 a1, 1 h1, 2 a8, 3 h8.
  BITBOARD corner_a8 = corner_block[2], corner_h8 = corner_block[3], corner_a1 = corner_block[0],
           corner_h1 = corner_block[1];
  if (wn == 2 && bn == 1) {
    if (on(H6, BPAWN) && on(H5, WPAWN)) {
      if (on(G6, WPAWN) && king_in(BLACK, square_rule[WHITE][G6]) && !(attack_map[wk] & sq_bit(G8))) return true;
      if (on(G7, WPAWN) && king_in(BLACK, corner_h8)) return true;
    }
    if (on(A6, BPAWN) && on(A5, WPAWN)) {
      if (on(B6, WPAWN) && king_in(BLACK, square_rule[WHITE][B6]) && !(attack_map[wk] & sq_bit(B8))) return true;
      if (on(B7, WPAWN) && king_in(BLACK, corner_a8)) return true;
    }
  }
  if (wn == 1 && bn == 2) {
    if (on(H3, WPAWN) && on(H4, BPAWN)) {
      if (on(G3, BPAWN) && king_in(WHITE, square_rule[BLACK][G3]) && !(attack_map[bk] & sq_bit(G1))) return true;
      if (on(G2, BPAWN) && king_in(WHITE, corner_h1)) return true;
    }
    if (on(A3, WPAWN) && on(A4, BPAWN)) {
      if (on(B3, BPAWN) && king_in(WHITE, square_rule[BLACK][B3]) && !(attack_map[bk] & sq_bit(B1))) return true;
      if (on(B2, BPAWN) && king_in(WHITE, corner_a1)) return true;
    }
  }
  return false;
}

// Passed and other pawns of one side, from White's view; returns the side's passed count.
// first and second are its two most advanced passed pawns; best_race the largest race value.
int pawn_side(int side, int& T, int& first, int& second, int& best_race) {
  int enemy = 1 - side, sign = side == WHITE ? 1 : -1;
  BITBOARD own = tploc[pawn_code[side]], opp = tploc[pawn_code[enemy]];
  int own_king = kingsq[side], enemy_king = kingsq[enemy];
  auto rel = [side](int s) { return side == WHITE ? rank_of[s] : 7 - rank_of[s]; };
  // These squares have relative rank 0, so the first passer found replaces them.
  first = second = side == WHITE ? A1 : H8;
  // Race values can be negative, so 0 could not serve as the starting maximum; without passers it
  // becomes 0 at the end.
  best_race = INT_MIN;
  int n = 0;
  for (BITBOARD b = own; b;) {
    int s = pop_lowest(b), r = rank_of[s], t = rel(s);
    BITBOARD span = passer_span[side][s], ahead = span & file_mask[file_of[s]];
    // Of doubled pawns only the front one can be passed.
    if (!(span & opp) && !(ahead & own)) {
      n++;
      if (t > rel(first))
        second = first, first = s;
      else if (t > rel(second))
        second = s;
      T += side == WHITE ? 4 * r : 4 * r - 28;
      // Neighbouring passers add 5 per rank of the leading one, and 20 more per rank when the own
      // king stands next to either.
      if (n > 1 && adjacent(first, second)) {
        T += sign * 5 * rel(first);
        if (adjacent(own_king, first) || adjacent(own_king, second)) T += sign * 20 * rel(first);
      }
      // Race against the enemy king.
      BITBOARD square = square_rule[side][s];
      bool caught = square & sq_bit(enemy_king);
      // With the enemy king to move, one step into the square is enough, provided the target is
      // not attacked.
      if (!caught && jntm == enemy)
        for (BITBOARD k = king_att[enemy_king] & ~tmloc[enemy] & square; k && !caught;)
          caught = !attacked_by(pop_lowest(k), side);
      int x;
      if (caught) {
        bool defended = pawn_att[enemy][s] & own;
        x = defended ? 20 * t : enemy_king == s + pawn_step[side] ? -20 * t : 0;
        if (!(square & sq_bit(own_king))) {
          // The own king is outside the square, so the distances go to T_nearness in White's view,
          // with the enemy king's counted double.
          int de = king_dist[enemy_king][s], dk = king_dist[own_king][s];
          T_nearness += side == WHITE ? 2 * (2 * de - dk) : 2 * (dk - 2 * de);
        } else if (king_dist[own_king][s] < king_dist[enemy_king][s]) {
          x += 20 * t;
        } else {
          if (ahead & sq_bit(own_king)) T += sign * (t - 1);
          x += 2 * t + t * count_bits(ahead & king_att[own_king]);
        }
      } else {
        // A pawn that cannot be caught earns 40 per rank, as much as a defended one whose king is
        // nearer (20 + 20).
        x = 40 * t;
      }
      if (x > best_race) best_race = x;
    } else {
      // Positive when the white king is nearer, whichever side owns the pawn.
      if (!adjacent(enemy_king, s))
        T_nearness += king_dist[kingsq[BLACK]][s] - king_dist[kingsq[WHITE]][s];
      else if (!adjacent(own_king, s))
        T_nearness -= sign * 48;
      T += side == WHITE ? 2 * r : 2 * r - 14;
      int front = s + pawn_step[side];
      PIECE x = mailbox[front];
      // Penalises a pawn whose next square the enemy attacks more often than its own side covers
      // it. The two forms mirror: relative rank 3 gives 3 - 32 = -29 for White and 25 + 4 = 29 for
      // Black.
      if ((x == EMPTY || x == code_of_kind[K_KING][enemy]) &&
          count_bits(attack_map[front] & tmloc[side]) < count_bits(attack_map[front] & tmloc[enemy]))
        T += side == WHITE ? r - 32 : 25 + r;
    }
  }
  if (best_race == INT_MIN) best_race = 0;
  return n;
}

// The side's pawns, all on the rook file f: a draw when the other king holds the corner.
bool rook_pawns_held(int side, int f) {
  int block = side == WHITE ? (f == 0 ? 2 : 3) : (f == 0 ? 0 : 1);
  return king_in(1 - side, corner_block[block]);
}

// The strong side's king has no square the enemy does not attack and its own men do not hold.
bool no_flight(int side, int attacker) {
  for (BITBOARD b = king_att[kingsq[side]] & ~tmloc[side]; b;)
    if (!attacked_by(pop_lowest(b), attacker)) return false;
  return true;
}

}  // namespace

// T stays in White's view until an exit turns it with side_sign. T_nearness is cleared because
// both pawn_side calls add to it, and it enters T once, after Black's pawns.
void EVAKPKP() {
  elefin_count++;
  int T = node->MbVal;
  T_nearness = 0;
  BITBOARD wp = tploc[WPAWN], bp = tploc[BPAWN];
  // 1. Black without pawns.
  if (!bp) {
    // Pawns all on one rook file score a draw once the other king holds the promotion corner.
    // Other sets start at 320 and add (r - 1) squared per pawn, 25 on the seventh rank.
    if (!(wp & ~file_mask[0])) {
      if (rook_pawns_held(WHITE, 0)) T = fcntmp;
    } else if (!(wp & ~file_mask[7])) {
      if (rook_pawns_held(WHITE, 7)) T = fcntmp;
    } else {
      T = 320;
      for (BITBOARD b = wp; b;) {
        int r = rank_of[pop_lowest(b)];
        T += (r - 1) * (r - 1);
      }
    }
    value_slot() = T * side_sign();
    return;
  }
  // 2.-3. Fortresses of two pawns against one.
  if (pawn_fortress()) {
    value_slot() = fcntmp * side_sign();
    return;
  }
  // 4.-5. White's pawns.
  int first, second, xW;
  int nW = pawn_side(WHITE, T, first, second, xW);
  // Rewards two passers far apart or far advanced: on files a and e with the rear one at rank
  // index 3, 4 + 3 > 6 adds (3 + 18) * 10 = 210. It has to precede Black's call, which overwrites
  // first and second.
  if (nW > 1 && std::abs(file_of[first] - file_of[second]) + rank_of[second] > 6) T += (rank_of[second] + 18) * 10;
  T += xW;
  // 6. Black's pawns.
  int nB = 0;
  if (wp) {
    int xB;
    nB = pawn_side(BLACK, T, first, second, xB);
    // White's test mirrored: with t = 7 - rank, distance + t > 6 becomes distance - rank >= 0, and
    // the bonus becomes -(t + 18) * 10.
    if (nB > 1 && std::abs(file_of[first] - file_of[second]) - rank_of[second] >= 0) T += (rank_of[second] - 25) * 10;
    T += T_nearness - xB;
  } else {
    if (!(bp & ~file_mask[0])) {
      if (rook_pawns_held(BLACK, 0)) T = fcntmp;
    } else if (!(bp & ~file_mask[7])) {
      if (rook_pawns_held(BLACK, 7)) T = fcntmp;
    } else {
      T = -320;
      for (BITBOARD b = bp; b;) {
        int r = rank_of[pop_lowest(b)];
        T -= (r - 6) * (r - 6);
      }
    }
    value_slot() = T * side_sign();
    return;
  }
  // 7.-8.
  if (nW > 0 && nB == 0) T += 50;
  if (nW == 0 && nB > 0) T -= 50;
  value_slot() = T * side_sign();
}

// Returns 1 when the given pawns stand on the two files alone and one pawn of other holds them up,
// else 0. With files 0 and 1, black pawns on a3 and b4 against a white pawn on a2 match: s is b4,
// q is a4 and q - 16 is a2.
int check_bp_pattern(int file_a, int file_b, int pawn, int other) {
  BITBOARD own = tploc[pawn];
  if ((own & ~(file_mask[file_a] | file_mask[file_b])) || !(own & file_mask[file_b])) return 0;
  int s, q;
  if (colour_of[pawn] == BLACK) {
    s = make_sq(file_b, on(make_sq(file_b, 3), BPAWN) ? 3 : 4);
    q = make_sq(file_a, rank_of[s]);
    return on(q - 16, PIECE(other)) && (on(s + 8, BPAWN) || on(q - 8, BPAWN));
  }
  s = make_sq(file_b, on(make_sq(file_b, 4), WPAWN) ? 4 : 3);
  q = make_sq(file_a, rank_of[s]);
  return on(q + 16, PIECE(other)) && (on(s - 8, WPAWN) || on(q + 8, WPAWN));
}

namespace {

// Raises the slot so that D holds at least a draw, turned to the side to move.
void clamp_for(int D) {
  int w = jntm == D ? value_slot() : -value_slot();
  if (w < fcntmp) w = fcntmp;
  value_slot() = jntm == D ? w : -w;
}

// Bishop side S with all its pawns on the rook file f (0 or 7).
void rook_file_pawns(int S, int f) {
  int D = 1 - S;
  bool a_file = f == 0;
  int corner = S == WHITE ? (a_file ? A8 : H8) : (a_file ? A1 : H1);
  BITBOARD block = corner_block[S == WHITE ? (a_file ? 2 : 3) : (a_file ? 0 : 1)];
  int d_pawn_sq = S == WHITE ? (a_file ? A7 : H7) : (a_file ? A2 : H2);
  int s_pawn_sq = d_pawn_sq + (S == WHITE ? -8 : 8);
  BITBOARD king_squares = S == WHITE ? (a_file ? two_squares(C7, C8) : two_squares(F7, F8))
                                     : (a_file ? two_squares(C2, C1) : two_squares(F2, F1));
  PIECE s_pawn = pawn_code[S], d_pawn = pawn_code[D];
  // Tells whether a bishop of S covers the corner where its pawns promote. Without one, a
  // defending king in that corner cannot be driven out, hence the draw further down.
  bool right = tploc[code_of_kind[K_BISHOP][S]] & colour_squares[square_colour[corner]];
  bool other = tploc[d_pawn] & ~file_mask[f];
  int v = 0;
  // With the wrong bishop, D's most advanced pawn on this file is worth 64 per rank, in White's
  // view: a white pawn on a5 gives 256.
  if (!right && (tploc[d_pawn] & file_mask[f])) {
    int progress = 0;
    for (BITBOARD b = tploc[d_pawn] & file_mask[f]; b;) {
      int s = pop_lowest(b), r = D == WHITE ? rank_of[s] : 7 - rank_of[s];
      if (r > progress) progress = r;
    }
    v = D == WHITE ? 64 * progress : -64 * progress;
  }
  bool d_king_in_block = king_in(D, block);
  if (right || !d_king_in_block) {
    // Even the right bishop is scored as a draw against a blocked pair: white pawn a6, black pawn
    // a7 and the black king in the corner or on c7 or c8.
    bool pattern = on(d_pawn_sq, d_pawn) && on(s_pawn_sq, s_pawn) && right;
    if (pattern && (d_king_in_block || king_in(D, king_squares))) {
      if (!other) {
        value_slot() = fcntmp;
      } else {
        EVALU8();
        clamp_for(D);
      }
    } else {
      EVALU8();
      value_slot() += v * side_sign();
    }
    return;
  }
  if (!other) {
    value_slot() = fcntmp;
    return;
  }
  EVALU8();
  // With at least two D pawns in the pattern, EVALU8's value stands as it is.
  bool fortress = count_bits(tploc[d_pawn]) > 1 && check_bp_pattern(f, a_file ? 1 : 6, d_pawn, s_pawn) == 1;
  if (!fortress) clamp_for(D);
}

}  // namespace

void evalbp() {
  // S is the side with the bishop, D the side with pawns alone.
  int S = tploc[BBISHOP] ? BLACK : WHITE, D = 1 - S;
  BITBOARD s_pawns = tploc[pawn_code[S]], d_pawns = tploc[pawn_code[D]];
  // 1. Stalemate of the pawn side.
  if (jntm == D && no_flight(D, S)) {
    bool pawn_move = false;
    for (BITBOARD b = d_pawns; b && !pawn_move;) pawn_move = !is_occupied(pop_lowest(b) + pawn_step[D]);
    if (!pawn_move) {
      value_slot() = fcntmp;
      return;
    }
  }
  // 2.-3. Rook-file pawns.
  if (!(s_pawns & ~file_mask[0])) return rook_file_pawns(S, 0);
  if (!(s_pawns & ~file_mask[7])) return rook_file_pawns(S, 7);
  // 4. Bishop and knight-file pawn in the corner.
  bool one_each = count_bits(s_pawns) == 1 && count_bits(tploc[code_of_kind[K_BISHOP][S]]) == 1;
  if (one_each) {
    // White's bishop on a7 and pawn on b6 cannot drive the black king from the a8 corner; the
    // other three cases mirror this one.
    bool held = S == WHITE ? (on(B6, WPAWN) && on(A7, WBISHOP) && king_in(BLACK, corner_block[2])) ||
                                 (on(G6, WPAWN) && on(H7, WBISHOP) && king_in(BLACK, corner_block[3]))
                           : (on(B3, BPAWN) && on(A2, BBISHOP) && king_in(WHITE, corner_block[0])) ||
                                 (on(G3, BPAWN) && on(H2, BBISHOP) && king_in(WHITE, corner_block[1]));
    bool stalemate = !d_pawns && jntm == D && no_flight(D, S);
    if (held || stalemate) {
      value_slot() = fcntmp;
      return;
    }
  }
  EVALU8();
}
