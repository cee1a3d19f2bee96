// Pawn structure, rooks, development and weak squares, terms of EVALU8.
#include "eval/eval_state.h"
#include "eval/eval_vars.h"
#include "eval/evaluate.h"

namespace {

BITBOARD neighbour_files(int f) { return (f > 0 ? file_mask[f - 1] : 0) | (f < 7 ? file_mask[f + 1] : 0); }

// The own pawn is weak by its front square: no own pawn covers it, or fewer than the enemy's.
bool front_lost(int front, BITBOARD own, BITBOARD opp, int side) {
  // Pawn attacks of the other colour, taken from the front square, give the squares from which own
  // pawns cover it. One defender against one attacker holds; one against two is lost.
  int d = count_bits(pawn_att[1 - side][front] & own);
  int a = count_bits(pawn_att[side][front] & opp);
  return d == 0 || d < a;
}

}  // namespace

// Returns the score from the side's own view and leaves weak_pawns, holes, passed, pawnzone,
// passed_n and passed_files of that side for other terms. pawn_attacks of both sides and the
// side's pawn_files must be current before the call.
int pawn_structure(PIECE pawn, int step, int start_rank, int side) {
  int enemy = 1 - side;
  BITBOARD own = tploc[pawn], opp = tploc[pawn_code[enemy]], all = own | opp;
  BITBOARD own_att = pawn_attacks[side], opp_att = pawn_attacks[enemy];
  int n = int((node->matbal >> (16 * side)) & 15);
  auto advance = [&](int s) { return side == WHITE ? rank_of[s] - start_rank : start_rank - rank_of[s]; };
  int score = 0;
  // 1. Pairs, doubled, isolated.
  if (n >= 2) {
    // The file masks drop pairs that wrap round the board edge: h2 (15) and a3 (16) differ by 1
    // but are not neighbours.
    int beside = count_bits(own & (own >> 1) & not_file[7]);
    int diagonal = count_bits(own & (own >> 9) & not_file[7]) + count_bits(own & (own >> 7) & not_file[0]);
    score = fpflnx * beside + fpconn * diagonal;
    int extra = n - __builtin_popcount(unsigned(pawn_files[side]));
    for (int f = 0; f < 8 && extra > 0; f++) {
      int c = count_bits(own & file_mask[f]);
      if (c < 2) continue;
      // The charge grows as pawns leave the board: a doubled pair costs 2 * fpdoub with 8 pawns
      // and 8 * fpdoub with 2.
      score -= 2 * (c - 1) * ((10 - n) / 2) * fpdoub;
      if (!(opp & file_mask[f])) score -= fpdoub;
      if (!(own & neighbour_files(f))) score -= c * fpisod;
      extra -= c - 1;
    }
    // The squares are f2, g2, g3 or f7, g7, g6. With 7 or 8 pawns the refund equals the basic
    // charge for the doubled g-pawns.
    BITBOARD fianchetto = side == WHITE ? sq_bit(13) | sq_bit(14) | sq_bit(22) : sq_bit(53) | sq_bit(54) | sq_bit(46);
    if ((own & fianchetto) == fianchetto) score += 2 * fpdoub;
    for (BITBOARD b = own; b;) {
      int s = pop_lowest(b), f = file_of[s];
      if (own & neighbour_files(f)) continue;
      // The cost falls with each step forward: 6 * fpisol on the home rank, 1 * fpisol one step
      // before promotion, and half of that on the a- and h-files.
      int cost = (side == WHITE ? 7 - rank_of[s] : rank_of[s]) * fpisol;
      score -= f == 0 || f == 7 ? cost / 2 : cost;
    }
  }
  // 2. Weak pawns among those no own pawn protects.
  BITBOARD unprotected = own & ~own_att, weak = 0;
  for (BITBOARD b = unprotected; b;) {
    int s = pop_lowest(b), front = s + step;
    if ((own & sq_bit(front)) || ((opp_att & sq_bit(front)) && front_lost(front, own, opp, side))) weak |= sq_bit(s);
  }
  // Fallback when no pawn met the stricter test: an unprotected pawn is weak if no own pawn
  // attacks the square in front of it.
  if (!weak)
    for (BITBOARD b = unprotected; b;) {
      int s = pop_lowest(b);
      if (!(own_att & sq_bit(s + step))) weak |= sq_bit(s);
    }
  weak_pawns[side] = weak;
  // 3. Holes.
  BITBOARD fronts = side == WHITE ? own << 8 : own >> 8;
  holes[side] = fronts & ~own_att & ~all;
  // 4. Backward pawns.
  int backward = 0;
  for (BITBOARD b = own; b;) {
    int s = pop_lowest(b), front = s + step;
    // The less the pawn has moved, the more it costs: 8 units at advance 0, 5 at advance 3.
    if (!(all & sq_bit(front)) && (opp_att & sq_bit(front)) && front_lost(front, own, opp, side))
      backward += 8 - advance(s);
  }
  score -= backward * fpback;
  // 5. Passed pawns and advance.
  passed[side] = pawnzone[side] = 0;
  passed_n[side] = passed_files[side] = 0;
  for (BITBOARD b = own; b;) {
    int s = pop_lowest(b), f = file_of[s];
    BITBOARD span = passer_span[side][s];
    // The second test leaves out the rear pawn of a doubled pair, so a file yields at most one
    // passer and passed_n agrees with the bits in passed_files.
    if (!(span & opp) && !(span & file_mask[f] & own)) {
      passed[side] |= sq_bit(s);
      pawnzone[side] |= span;
      passed_files[side] |= 0x80 >> f;
      passed_n[side]++;
    }
    score += pawn_advance[side][f] * advance(s);
  }
  // 6. Queen-side majority.
  for (int f = 0; f < 4; f++) {
    BITBOARD on_file = own & file_mask[f];
    if (!on_file || (opp & file_mask[f])) continue;
    int p = lowest_square(on_file);
    if (passed[side] & sq_bit(p)) return score + 104 - 10 * f;
    bool neighbours = (own & file_mask[f + 1]) || (f > 0 && (own & file_mask[f - 1]));
    if (neighbours && count_bits(passer_span[side][p] & opp) < 2) return score + 72 - 10 * f;
  }
  return score;
}

int eval_rooks(BITBOARD rooks, BITBOARD target, int side) {
  int enemy_only = side == WHITE ? 2 : 3;
  int sum = 0;
  for (BITBOARD b = rooks; b;) {
    int fs = filestate[file_of[pop_lowest(b)]];
    if (fs == 0)
      sum += 3 * fropen;
    else if (fs == enemy_only)
      sum += fropen;
  }
  if (rooks) {
    int low = lowest_square(rooks);
    if (attack_map[low] & rooks & ~sq_bit(low)) sum += frdubl;
  }
  // Squared, so two rooks on the target squares earn 4 * frk7th, not 2.
  int seventh = count_bits(rooks & target);
  return sum + frk7th * seventh * seventh;
}

int rook_activity(int side, int open_files) {
  BITBOARD pieces = tploc[code_of_kind[K_ROOK][side]] | tploc[code_of_kind[K_QUEEN][side]];
  bool seventh = side == WHITE ? rank_of[kingsq[BLACK]] == 7 : rank_of[kingsq[WHITE]] == 0;
  int sum = 0;
  for (BITBOARD b = pieces; b;) {
    int s = pop_lowest(b), f = file_of[s];
    int r = side == WHITE ? rank_of[s] : 7 - rank_of[s];
    if (seventh && r == 6) sum += frk7th / 32;
    sum += r / 2;
    if (filestate[f] == 0) {
      if (open_files < 3)
        sum += fropen / 16;
      else if (open_files <= 4)
        sum += fropen / 32;
    }
    // Behind a passed pawn of either side on the same file.
    BITBOARD above = file_mask[f] & ~((sq_bit(s) << 1) - 1);
    // White passers are sought above the piece and Black passers below it, so the piece stands
    // behind the pawn in both cases. passed must be filled for both sides first.
    BITBOARD below = file_mask[f] & (sq_bit(s) - 1);
    for (BITBOARD p = (passed[WHITE] & above) | (passed[BLACK] & below); p;)
      if (attack_map[pop_lowest(p)] & sq_bit(s)) sum += 8;
  }
  return (frk7th / 8) * sum;
}

int eval_develop(PIECE bishop, PIECE knight, BITBOARD back_rank) {
  int side = colour_of[bishop];
  PIECE pawn = pawn_code[side];
  // d2 e2 d3 e3 c3 c2, mirrored for Black.
  int m = side == WHITE ? 0 : 56;
  // XOR with 56 flips the rank and keeps the file: d2 is 11, and 11 ^ 56 = 51 is d7.
  int d2 = 11 ^ m, e2 = 12 ^ m, d3 = 19 ^ m, e3 = 20 ^ m, c3 = 18 ^ m, c2 = 10 ^ m;
  int faults = 0;
  // One or two blocked centre pawns cost 4 together; each pawn still at home adds its own 2 below.
  if ((mailbox[d2] == pawn && mailbox[d3]) || (mailbox[e2] == pawn && mailbox[e3])) faults = 4;
  if (mailbox[d2] == pawn) faults += 2;
  if (mailbox[e2] == pawn) faults += 2;
  if (mailbox[c3] == knight && mailbox[c2] == pawn && (mailbox[e2] == pawn || mailbox[e3] == pawn)) faults += 2;
  if (tploc[code_of_kind[K_QUEEN][side]] & wing_files) faults += 4;
  faults += count_bits((tploc[knight] | tploc[bishop]) & back_rank) + count_bits(tploc[knight] & edge_squares);
  return faults;
}

// side is the attacker here. A weak pawn counts once, however many men attack it.
int eval_weak(BITBOARD hole_set, BITBOARD weak, int side) {
  int attacked = 0;
  for (BITBOARD b = weak; b;)
    if (attacked_by(pop_lowest(b), side)) attacked++;
  return 4 * fpwksq * count_bits(tploc[code_of_kind[K_KNIGHT][side]] & hole_set) + fpwatk * attacked;
}
