// King safety and the mobility of pieces, terms of EVALU8.
#include <cstdlib>
#include <initializer_list>

#include "eval/eval_state.h"
#include "eval/eval_vars.h"
#include "eval/evaluate.h"

// The square tables run from a1..h1 on their first line to a8..h8 on their last.
// clang-format off
// Nearness of each square to the centre.
const int8_t king_centre[64] = {
      0,   1,   2,   3,   3,   2,   1,   0,
      1,   4,   5,   6,   6,   5,   4,   1,
      2,   5,   7,   8,   8,   7,   5,   2,
      3,   6,   8,   9,   9,   8,   6,   3,
      3,   6,   8,   9,   9,   8,   6,   3,
      2,   5,   7,   8,   8,   7,   5,   2,
      1,   4,   5,   6,   6,   5,   4,   1,
      0,   1,   2,   3,   3,   2,   1,   0,
};

namespace {

// Square values of White's pieces; Black reads them mirrored by rank.
constexpr int8_t knight_squares[64] = {
     -9,  -3,  -3,  -2,  -2,  -3,  -3,  -9,
     -5,  -3,  -1,   0,   0,  -1,  -3,  -5,
     -6,   0,   1,   1,   1,   1,   0,  -6,
     -5,   0,   1,   2,   2,   1,   0,  -5,
     -5,   0,   1,   2,   2,   1,   0,  -5,
     -5,   0,   1,   1,   1,   1,   0,  -5,
     -5,   0,   0,   0,   0,   0,   0,  -5,
    -10,  -5,  -5,  -5,  -5,  -5,  -5, -10,
};
constexpr int8_t bishop_squares[64] = {
     -3,  -3,  -3,  -3,  -3,  -3,  -3,  -3,
     -3,   0,   0,   0,   0,   0,   0,  -3,
     -3,   0,   2,   2,   2,   2,   0,  -2,
     -3,   0,   2,   3,   3,   2,   0,  -3,
     -3,   0,   2,   3,   3,   2,   0,  -3,
     -3,   0,   2,   2,   2,   2,   0,  -3,
     -3,   0,   0,   0,   0,   0,   0,  -3,
     -3,  -3,  -3,  -3,  -3,  -3,  -3,  -3,
};
constexpr int8_t rook_squares[64] = {
      0,   2,   3,   4,   4,   3,   2,   0,
     -4,   2,   3,   4,   4,   3,   2,  -4,
     -4,   2,   3,   4,   4,   3,   2,  -4,
     -4,   2,   3,   4,   4,   3,   2,  -4,
      0,   2,   3,   4,   4,   3,   2,   0,
      0,   2,   3,   4,   4,   3,   2,   0,
      0,   2,   3,   4,   4,   3,   2,   0,
      0,   2,   3,   4,   4,   3,   2,   0,
};
constexpr int8_t queen_squares[64] = {
      0,   0,   0,   0,   0,   0,   0,   0,
      0,   2,   2,   2,   2,   2,   2,   0,
      0,   2,   4,   5,   5,   4,   2,   0,
      0,   2,   4,   6,   6,   4,   2,   0,
      0,   2,   4,   6,   6,   4,   2,   0,
      0,   2,   4,   6,   6,   4,   2,   0,
      0,   2,   4,   5,   5,   4,   2,   0,
      0,   0,   0,   0,   0,   0,   0,   0,
};
// clang-format on

constexpr BITBOARD corner_zone = 0xC3C300000000C3C3ull;  // files a, b, g, h on ranks 1, 2, 7, 8
constexpr int H6 = 47;

int square_value(PIECE code, int s) {
  int side = colour_of[code];
  // Black's h6 mirrors to the h3 entry, which is -2; this line makes it -3.
  if (side == BLACK && code == BBISHOP && s == H6) return -3;
  // Flipping the rank bits maps a8 (56) to a1 (0), so both colours share one table.
  int t = side == WHITE ? s : s ^ 56;
  switch (kind_of[code]) {
    case K_KNIGHT:
      return knight_squares[t];
    case K_BISHOP:
      return bishop_squares[t];
    case K_ROOK:
      return rook_squares[t];
    default:
      return queen_squares[t];
  }
}

// Files f - 1 .. f + 1.
BITBOARD files_around(int f) {
  BITBOARD b = file_mask[f];
  if (f > 0) b |= file_mask[f - 1];
  if (f < 7) b |= file_mask[f + 1];
  return b;
}

// A square next to the king that is free of own men and not attacked by the enemy.
bool has_flight(int side) {
  for (BITBOARD b = king_att[kingsq[side]] & ~tmloc[side]; b;)
    if (!attacked_by(pop_lowest(b), 1 - side)) return true;
  return false;
}

// Scores from the king owner's view, higher being better; queen and rook are the enemy's codes,
// own_rook the owner's. danger counts up to three warning signs: no majority on the wing, a king
// file that is not closed, and the same for the neighbouring edge file.
int middlegame_king(int side, PIECE king, PIECE pawn, PIECE queen, PIECE rook, PIECE own_rook) {
  int enemy = 1 - side;
  int k = kingsq[side], kf = file_of[k], kr = rank_of[k];
  // 1. Castling.
  int c = 0;
  if (corner_zone & sq_bit(k))
    c = fksanq;
  else if (kf >= 3 && kf <= 5 && !(node->castling & (side == WHITE ? CR_WK | CR_WQ : CR_BK | CR_BQ)))
    c = -fksanq / 2;
  // 2. Shield on the next rank toward the enemy.
  int next_rank = (kr + (side == WHITE ? 1 : -1)) & 7;
  int n = count_bits(rank_mask[next_rank] & files_around(kf) & tmloc[side]);
  int score = c + n * fkpshd;
  if (n == 0) {
    score -= 4 * fkpshd;
  } else if (side == WHITE && (k == 6 || k == 7)) {
    // Squaring rewards the pair: a king on g1 with pawns on f2, g2 and h2 gets 3 from the row and
    // 4 here, 7 times fkpshd together.
    int kk = count_bits(tploc[WPAWN] & (sq_bit(14) | sq_bit(15)));
    score += kk * kk * fkpshd;
  } else if (side == BLACK && k >= 61) {
    int kk = count_bits(tploc[BPAWN] & (sq_bit(54) | sq_bit(55)));
    score += kk * kk * fkpshd;
  }
  // 3. Attacked neighbour squares.
  int attackers = 0;
  for (BITBOARD b = king_att[k]; b;) {
    int t = pop_lowest(b);
    // An attacked neighbour square costs fkattd, 4 more for a second attacker and 4 more for a
    // pawn, so 9 at worst. The attackers also join the enemy's piece count in step 4.
    int a = count_bits(attack_map[t] & tmloc[enemy]);
    if (a == 0) continue;
    attackers += a;
    score -= fkattd;
    if (a > 1) score -= 4 * fkattd;
    if (attack_map[t] & tploc[pawn_code[enemy]]) score -= 4 * fkattd;
  }
  // 4. Pieces on the king's wing.
  BITBOARD wing = kf == 4 || kf == 5 ? centre_files : kf >= 6 ? king_side : queen_side;
  BITBOARD own_pieces = tmloc[side] & ~tploc[pawn] & ~tploc[king];
  BITBOARD enemy_pieces = tmloc[enemy] & ~tploc[pawn_code[enemy]] & ~tploc[code_of_kind[K_KING][enemy]];
  int own = count_bits(own_pieces & wing);
  int opp = count_bits(enemy_pieces & wing) + attackers;
  if (!(tploc[queen] & wing)) opp--;
  int enemy_first = side == WHITE ? 7 : 0;
  // An enemy rook at home behind its own pawn, such as h8 behind h7, does not count as an
  // attacker.
  for (BITBOARD b = tploc[rook] & wing & rank_mask[enemy_first]; b;)
    if (mailbox[pop_lowest(b) + pawn_step[enemy]] == pawn_code[enemy]) opp--;
  // Squares make a majority tell: 2 against 3 gives -5. A tie gives 0 and already counts as
  // danger.
  int d = own * own - opp * opp;
  int danger = d < 1;
  score += (fkattd / 2) * d;
  // 5. Rook shut in the corner.
  if (tploc[own_rook] & corner_squares & king_att[k]) score -= 2 * fksanq;
  // 6.-7. Open files at the king.
  auto heavy_on = [&](int f) {
    return ((tploc[rook] & file_mask[f]) ? 3 * fksave / 4 : 0) + ((tploc[queen] & file_mask[f]) ? 3 * fksave / 4 : 0);
  };
  if (filestate[kf] == 0) {
    danger++;
    score -= fksave + heavy_on(kf);
  } else if (filestate[kf] != 1) {
    danger++;
    score -= (kf >= 3 && kf <= 5 ? fksave / 4 : fksave / 2) + heavy_on(kf);
  }
  // Pairs g with h and a with b; kings on files c to f have no such neighbour.
  int edge = kf == 6 ? 7 : kf == 7 ? 6 : kf == 0 ? 1 : kf == 1 ? 0 : -1;
  if (edge >= 0 && filestate[edge] != 1) {
    // An open neighbour file costs fksave in total, a half-open one three quarters of it.
    score -= fksave / 2 + (filestate[edge] == 0 ? fksave / 2 : fksave / 4);
    danger++;
    score -= heavy_on(edge);
  }
  // 8.
  if (danger > 1) score -= fksave;
  return score;
}

int endgame_king(int side, PIECE own_rook) {
  int enemy = 1 - side;
  int k = kingsq[side];
  // 1. Passed pawns.
  int c;
  // A king in the zone of the enemy's passed pawns earns a flat amount. Otherwise each own passer
  // gives 64 - 8 * distance: 56 next to the king, 8 at distance 7.
  if (pawnzone[enemy] & sq_bit(k)) {
    c = fkpsfr;
  } else {
    c = 56 * passed_n[side];
    for (BITBOARD b = passed[side]; b;) c += 8 - 8 * king_dist[pop_lowest(b)][k];
  }
  // 2.
  int score = c + 8 * king_centre[k];
  // 3. King on the edge.
  if (edge_squares & sq_bit(k)) {
    if (!(tploc[WPAWN] | tploc[BPAWN])) score -= 200;
    bool ahead = side == WHITE ? mat_balance > 0 : mat_balance < 0;
    int pieces = side == WHITE ? node->piece_counts >> 4 : node->piece_counts & 15;
    // A side ahead with one piece whose king has no flight square loses what it gathered so far.
    // EVALU8 multiplies by fwking and divides by 128, so the replacement takes back about MbVal
    // times fkmovs.
    if (ahead && pieces == 1 && !has_flight(side)) {
      // fwking 0 scales the whole term to 0 anyway.
      score = fwking ? -(std::abs(node->MbVal) * 128) / fwking : 0;
      if (tploc[own_rook]) score -= 128;
    }
  }
  // 4.-5. Enemy holes and weak pawns.
  if (holes[enemy] & sq_bit(k)) score += 5 * fpwksq;
  score += 8 * fpwatk * count_bits(weak_pawns[enemy] & king_att[k]);
  // 6.
  return score * fkmovs;
}

// One man alone between the slider on s and the king: it joins pinned.
int pin_on(int s, int k, BITBOARD occ, BITBOARD& pins_set) {
  // No man or several men between means no pin. A lone enemy man still counts for the penalty, but
  // king_safety removes it from the set afterwards.
  BITBOARD b = between(s, k) & occ;
  if (!b || more_than_one(b)) return 0;
  pins_set |= b;
  return 1;
}

}  // namespace

// Gives one side's king score in that side's own view; queen, rook and bishop are the enemy's
// codes. It rebuilds pinned[side], so both colours have to be scored before eval_mobility runs.
int king_safety(PIECE king, PIECE pawn, PIECE queen, PIECE rook, PIECE bishop, int side, PIECE own_rook) {
  // 1.
  int k = kingsq[side];
  pinned[side] = 0;
  int pins = 0;
  // 2.-3.
  int score = endgame_phase ? endgame_king(side, own_rook) : middlegame_king(side, king, pawn, queen, rook, own_rook);
  // 4. Queens and pins.
  BITBOARD occ = tmloc[WHITE] | tmloc[BLACK];
  for (BITBOARD b = tploc[queen]; b;) {
    int q = pop_lowest(b);
    score += king_dist[q][k];
    pins += pin_on(q, k, occ, pinned[side]);
  }
  for (BITBOARD b = tploc[rook] & rook_att[k]; b;) pins += pin_on(pop_lowest(b), k, occ, pinned[side]);
  for (BITBOARD b = tploc[bishop] & bishop_att[k]; b;) pins += pin_on(pop_lowest(b), k, occ, pinned[side]);
  if (!develop_off) pins *= 2;
  pins *= fkpin;
  pinned[side] &= tmloc[side];
  return score - pins;
}

// Returns White minus Black for knights and bishops (piece_class 0) or rooks and queens, and adds
// to T_immobl on the way. A pinned piece is left out altogether, square value included.
int eval_mobility(int piece_class) {
  int mob = 0, squares = 0;
  for (int side = WHITE; side <= BLACK; side++) {
    int enemy = 1 - side, sign = side == WHITE ? 1 : -1;
    int back_rank = side == WHITE ? 0 : 7;
    PIECE first = code_of_kind[piece_class == 0 ? K_KNIGHT : K_ROOK][side];
    PIECE second = code_of_kind[piece_class == 0 ? K_BISHOP : K_QUEEN][side];
    for (PIECE code : {first, second})
      for (BITBOARD b = tploc[code] & ~pinned[side]; b;) {
        int s = pop_lowest(b);
        int kind = kind_of[code];
        int value = std::abs(piece_value[code]);
        squares += sign * square_value(code, s);
        int m = 0, safe = 0;
        const RAY_STEP* r = ray_of[code][s];
        // next_if_empty follows the current line, next_ray leaves it for the next one, and coming
        // back to s ends the walk.
        for (int t = r[s].next_if_empty; t != s;) {
          // A square in the enemy's half earns a point before any test, even when an own man
          // stands there.
          if (side == WHITE ? rank_of[t] >= 4 : rank_of[t] <= 3) m++;
          PIECE x = mailbox[t];
          if (!(attack_map[t] & tploc[pawn_code[enemy]]) && (x == EMPTY || colour_of[x] == enemy)) {
            m += x ? 2 : 1;
            // Safe means that no enemy man attacks the square, or that the man taken is worth at
            // least as much as the piece.
            if (!(attack_map[t] & tmloc[enemy]) || (x && std::abs(piece_value[x]) >= value)) safe++;
            // Two safe squares are enough for a queen: she gets 1 + 2 more and her walk stops.
            if (kind == K_QUEEN && safe > 1) {
              m += 1 + safe;
              break;
            }
          }
          // Rooks look through own rooks and queens, and bishops through own queens, so pieces
          // doubled on a line do not block each other.
          bool through = x == EMPTY || (kind == K_ROOK && (x == code || x == code_of_kind[K_QUEEN][side])) ||
                         (kind == K_BISHOP && x == code_of_kind[K_QUEEN][side]);
          t = through ? r[t].next_if_empty : r[t].next_ray;
        }
        // One safe square costs 16 and none costs 64, halved for rooks. Pieces on their back rank
        // are exempt while develop_off is 0.
        if ((rank_of[s] == back_rank && !develop_off) || safe > 1)
          m += safe;
        else
          T_immobl -= sign * ((safe == 0 ? 64 : 16) / (kind == K_ROOK ? 1 : 2));
        mob += sign * m;
      }
  }
  // fwmobl scales mobility alone; the caller's weight applies to both parts.
  return mob * fwmobl + squares;
}
