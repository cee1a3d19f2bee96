// Fixed-value, bare-king, bitbase, queen-against-pawns and bishop-and-knight evaluators.
#include "eval/endgame_eval.h"

#include <cstdio>
#include <cstdlib>

#include "base/log_streams.h"
#include "base/value_text.h"
#include "board/material.h"
#include "eval/eval_state.h"
#include "eval/eval_vars.h"

long elefin_count;

// By the colour of the bishop's square (light, dark), a1..h1 on the first line: low values in
// the corners of the bishop's colour, where the mate is forced.
// clang-format off
const int8_t bn_corner[2][64] = {
  {
     95,  95,  73,  57,  35,  30,   1,   1,
     95,  90,  80,  70,  55,  47,  42,   1,
     73,  80, 100,  90,  80,  42,  47,  30,
     57,  70,  90, 110,  90,  80,  55,  35,
     35,  55,  80,  90, 110,  90,  70,  57,
     30,  47,  42,  80,  90, 100,  80,  73,
      1,  42,  47,  55,  70,  80,  90,  95,
      1,   1,  30,  35,  57,  73,  95,  95,
  },
  {
      1,   1,  30,  35,  57,  73,  95,  95,
      1,  42,  47,  55,  70,  80,  90,  95,
     30,  47,  42,  80,  90, 100,  80,  73,
     35,  55,  80,  90, 110,  90,  70,  57,
     57,  70,  90, 110,  90,  80,  55,  35,
     73,  80, 100,  90,  80,  42,  47,  30,
     95,  90,  80,  70,  55,  47,  42,   1,
     95,  95,  73,  57,  35,  30,   1,   1,
  }};
// clang-format on

namespace {

int kpk_index(int p) { return 4 * (rank_of[p] - 1) + file_of[p]; }

// The side with men besides its king; the other has only its king.
int strong_side() { return (node->matbal >> 16) == 0 ? WHITE : BLACK; }

// Squares the king of side may step to: next to it, not its own pawn's square, not attacked by
// the enemy pawn on enemy_pawn (of colour 1 - side) and not next to the enemy king.
BITBOARD king_steps(int king, int own_pawn, int enemy_pawn, int enemy_side, int enemy_king) {
  BITBOARD b = king_att[king] & ~king_att[enemy_king];
  if (own_pawn >= 0) b &= ~sq_bit(own_pawn);
  if (enemy_pawn >= 0) b &= ~pawn_att[enemy_side][enemy_pawn];
  return b;
}

// At least one step, and every one inside won.
bool all_inside(BITBOARD steps, BITBOARD won) { return steps && !(steps & ~won); }

// Mirrors every square by rank (a1 <-> a8).
BITBOARD mirror_ranks(BITBOARD b) { return __builtin_bswap64(b); }

}  // namespace

void EVAL0() { value_slot() = node->MbVal * side_sign(); }

void eval_zero() { value_slot() = 0; }

void EVSIMPLE() {
  T_value = node->MbVal * side_sign();
  value_slot() = T_value;
}

void ELEFIN() {
  elefin_count++;
  int strong = strong_side(), bare = 1 - strong;
  // 1. Bishops of one colour cannot mate.
  if (fits(node->matbal, BISHOPS_ONLY)) {
    BITBOARD b = tploc[code_of_kind[K_BISHOP][strong]];
    if (!(b & colour_squares[0]) || !(b & colour_squares[1])) {
      value_slot() = fcntmp;
      return;
    }
  }
  // 2. Drive the bare king to the edge, bring the kings together.
  int wk = kingsq[WHITE], bk = kingsq[BLACK];
  int T = strong == WHITE ? 256 - taxi_dist[wk][bk] - king_centre[bk] : taxi_dist[wk][bk] - 256 + king_centre[wk];
  // 3. The strong king boxed in by its own men.
  bool flight = false;
  for (BITBOARD b = king_att[kingsq[strong]] & ~tmloc[strong]; b && !flight;)
    flight = !(attack_map[pop_lowest(b)] & tploc[code_of_kind[K_KING][bare]]);
  if (!flight) T += strong == WHITE ? -100 : 100;
  // 4.
  value_slot() = (node->MbVal + T) * side_sign();
}

void ELEKPK() {
  elefin_count++;
  int wk = kingsq[WHITE], bk = kingsq[BLACK];
  int T = 0;
  bool won = false;
  if (tploc[WPAWN]) {
    int p = lowest_square(tploc[WPAWN]);
    if (file_of[p] > 3) p ^= 7, wk ^= 7, bk ^= 7;
    BITBOARD set = kbk_bits[kpk_index(p) * 64 + wk];
    if (jntm == WHITE)
      won = set & sq_bit(bk);
    else
      won = all_inside(king_steps(bk, -1, p, WHITE, wk), set);
    if (won) T = kpk_win + rank_of[p];
  } else {
    int p = lowest_square(tploc[BPAWN]);
    if (file_of[p] > 3) p ^= 7, wk ^= 7, bk ^= 7;
    // Ranks exchanged: Black's pawn and king play White.
    BITBOARD set = kbk_bits[kpk_index(p ^ 56) * 64 + (bk ^ 56)];
    if (jntm == BLACK)
      won = set & sq_bit(wk ^ 56);
    else
      won = all_inside(mirror_ranks(king_steps(wk, -1, p, BLACK, bk)), set);
    if (won) T = -(kpk_win + 7 - rank_of[p]);
  }
  if (!won) T = (jntk - iteration) + fcntmp;
  value_slot() = T * side_sign();
}

void ELEKPKP() {
  elefin_count++;
  int wk = kingsq[WHITE], bk = kingsq[BLACK];
  int w = lowest_square(tploc[WPAWN]), b = lowest_square(tploc[BPAWN]);
  int T;
  if (b == w + 8) {
    // 1. Blocked pawns: the bitbase from White's side and from Black's (ranks exchanged).
    if (file_of[w] > 3) w ^= 7, b ^= 7, wk ^= 7, bk ^= 7;
    BITBOARD white_wins = kbkb_bits[kpk_index(w) * 64 + wk];
    BITBOARD black_wins = mirror_ranks(kbkb_bits[kpk_index(b ^ 56) * 64 + (bk ^ 56)]);
    // After a king step the other side is to move; the kings' other squares stay, so one set serves.
    BITBOARD white_steps = king_steps(wk, w, b, BLACK, bk), black_steps = king_steps(bk, b, w, WHITE, wk);
    if (jntm == WHITE && (white_wins & sq_bit(bk)))
      T = kpkp_win - jntk;
    else if (jntm == WHITE && all_inside(white_steps, black_wins))
      T = jntk - kpkp_win;
    else if (jntm == BLACK && (black_wins & sq_bit(wk)))
      T = jntk - kpkp_win;
    else if (jntm == BLACK && all_inside(black_steps, white_wins))
      T = kpkp_win - jntk;
    else
      T = (jntk - iteration) + fcntmp;
  } else if (!(passer_span[WHITE][w] & sq_bit(b))) {
    // 2. Pawns that pass each other: promotion race.
    BITBOARD wsq = square_rule[WHITE][w], bsq = square_rule[BLACK][b];
    int a = (wsq & sq_bit(bk)) ? -kpkp_unit : 5 * kpkp_unit;
    int c = (wsq & sq_bit(wk)) ? kpkp_unit : -kpkp_unit;
    int d = (bsq & sq_bit(wk)) ? kpkp_unit : -5 * kpkp_unit;
    int e = (bsq & sq_bit(bk)) ? -kpkp_unit : kpkp_unit;
    T = (rank_of[w] - 7 + rank_of[b]) * fppssd + a + c + d + e + (taxi_dist[b][bk] - taxi_dist[w][wk]) * 10;
  } else {
    // Pawns that meet: king distances.
    T = king_dist[bk][b] - king_dist[wk][w] - king_dist[wk][b] + king_dist[bk][w] + (jntm == WHITE ? 2 : -2);
    if (std::abs(T) > 2) T *= fppssd / 8;
  }
  value_slot() = T * side_sign();
}

void evalqp() {
  int wk = kingsq[WHITE], bk = kingsq[BLACK];
  int MbVal = node->MbVal;
  if (tploc[WQUEEN]) {
    if ((tploc[BPAWN] & seventh_rank_squares[1] & king_att[bk]) && king_dist[wk][bk] > 2) {
      value_slot() = fcntmp;
      return;
    }
    int d = king_dist[wk][lowest_square(tploc[BPAWN])];
    value_slot() = (MbVal - 10 * d) * side_sign();
    return;
  }
  if ((tploc[WPAWN] & seventh_rank_squares[0] & king_att[wk]) && king_dist[wk][bk] > 2) {
    value_slot() = fcntmp;
    return;
  }
  int d = 0;
  if (tploc[WPAWN]) {
    d = king_dist[bk][lowest_square(tploc[WPAWN])];
  } else if (logfile) {
    std::fputs("*** evalqp: kein LP da!!!\n", logfile);
    std::fprintf(logfile, "pwnsq= %d, tploc[LP]=\n", 0);
    print_bitboard(logfile, unsigned(tploc[WPAWN]), unsigned(tploc[WPAWN] >> 32));
  }
  value_slot() = (MbVal + 10 * d) * side_sign();
}

void ELENGTBSH() {
  int strong = strong_side(), bare = 1 - strong;
  int K = kingsq[bare], sk = kingsq[strong];
  const int8_t* table = bn_corner[square_colour[lowest_square(tploc[code_of_kind[K_BISHOP][strong]])]];
  int best = 0;
  for (BITBOARD b = king_att[K]; b;) {
    int t = pop_lowest(b);
    if (!attacked_by(t, strong) && table[t] > best) best = table[t];
  }
  int T;
  if (best == 0) {
    T = -node->MbVal;
  } else {
    int knight = lowest_square(tploc[code_of_kind[K_KNIGHT][strong]]);
    T = 256 - taxi_dist[sk][knight] - taxi_dist[sk][K] - table[K] - best;
    if (strong == BLACK) T = -T;
  }
  if (std::abs(T) >= maxposval) maxposval = std::abs(T);
  value_slot() = (node->MbVal + T) * side_sign();
}
