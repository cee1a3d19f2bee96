/*
 * Scores a middlegame or endgame position in White's view, then flips the sign and writes the
 * result into the slot of the move that led to the node. EVALU8 takes the pawn terms from the pawn
 * hash or computes them, adds passed pawns, king safety and trapped pieces, and stops there if
 * that score is far outside the alpha-beta window. Otherwise it adds rooks, centre, weak squares,
 * mobility and development. The terms pass through shared globals, so the steps must keep their
 * order and the routines are not reentrant. Positional terms are in 1/128 units, while trapped
 * pieces and immobility are in whole score units.
 */
#include "eval/evaluate.h"

#include <cstdlib>
#include <initializer_list>

#include "base/game_record.h"
#include "base/test_switches.h"
#include "board/material.h"
#include "board/see.h"
#include "eval/endgame_eval.h"
#include "eval/eval_state.h"
#include "eval/eval_vars.h"
#include "eval/pawn_hash.h"

int endgame_phase;
int develop_off;
int pawn_advance[2][8];
long eval_count;
long lazy_count;
long pruned_count;

int filestate[8];
BITBOARD holes[2];
BITBOARD weak_pawns[2];
BITBOARD passed[2];
int passed_n[2];
BITBOARD pawnzone[2];
int passed_files[2];
BITBOARD pinned[2];
int blocked8;
int opp_bishops;
int pawn_files[2];
BITBOARD pawn_attacks[2];
int T_pos, T_value, T_mobla, T_mobli, pwn, T_king, T_wk, T_cent, T_rook, T_develop, T_immobl, T_nearness;

// The position in this array is the EVALUATOR index stored in the node. The assertion below checks
// only the number of entries, so a swapped pair would go unnoticed.
void (*const evaluators[])() = {EVALU8, EVAL0,   eval_zero, EVSIMPLE, ELEFIN,   EVAKPKP,
                                ELEKPK, ELEKPKP, evalbp,    evalqp,   ELENGTBSH};
static_assert(sizeof evaluators / sizeof evaluators[0] == EV_COUNT, "one routine per EVALUATOR index");

namespace {

// Centre squares: d4 e4 c5 d5 e5 f5 c6 d6 e6 f6 for White, their mirrors for Black.
constexpr int centre_white[10] = {27, 28, 34, 35, 36, 37, 42, 43, 44, 45};
// The two lists mirror each other as sets, not entry by entry. That is enough because
// centre_control only uses the sum over all ten.
constexpr int centre_black[10] = {18, 19, 20, 21, 26, 27, 28, 29, 35, 36};

// The low four bits of matbal hold White's pawn count and bits 16-19 hold Black's.
int pawn_count(int side) { return int((node->matbal >> (16 * side)) & 15); }

// The pawn key of the node: pawns of both colours, the side to move in the low bit.
void make_pawn_key() {
  uint32_t lo = 0, hi = 0;
  for (int c : {WPAWN, BPAWN})
    for (BITBOARD b = tploc[c]; b;) {
      int s = pop_lowest(b);
      lo ^= hashmuster[c][s].lo;
      hi ^= hashmuster[c][s].hi;
    }
  // The shift gives up the top bit of lo to make room for the side to move, so the same pawns have
  // separate entries for White and Black to move.
  pawn_key[jntk] = {(lo << 1) + uint32_t(jntm), hi};
}

// The most advanced pawn of each file named in a passed-file byte becomes a passed pawn.
void passed_from_byte(int side, int byte) {
  passed[side] = 0;
  passed_n[side] = 0;
  pawnzone[side] = 0;
  passed_files[side] = byte;
  while (byte) {
    // Files are counted from the top bit: byte 0x90 gives file a (0x80), then file d (0x10).
    int f = top_bit[byte];
    byte &= ~(0x80 >> f);
    BITBOARD on_file = tploc[pawn_code[side]] & file_mask[f];
    if (!on_file) continue;
    // The most advanced pawn is the highest square for White and the lowest for Black. Both
    // lookups need a non-empty set, hence the skip above.
    int s = side == WHITE ? 63 - __builtin_clzll(on_file) : lowest_square(on_file);
    passed[side] |= sq_bit(s);
    passed_n[side]++;
    pawnzone[side] |= passer_span[side][s];
  }
}

void read_pawnhash(const PEHASH_ENTRY& e) {
  for (int f = 0; f < 8; f++) filestate[f] = (e.filebits >> (2 * (7 - f))) & 3;
  pwn = e.score;
  blocked8 = pawn_count(WHITE) == 8 && pawn_count(BLACK) == 8 && (e.A & PHASH_BLOCKED8);
  // The two flag bits share the word with White's holes and must be masked out, or a1 and h1 would
  // count as holes.
  holes[WHITE] = e.A & ~(PHASH_FILLED | PHASH_BLOCKED8);
  holes[BLACK] = e.B;
  // U also carries the passed-file bytes on ranks 1 and 8. No pawn stands there, so masking with
  // the pawns removes them.
  weak_pawns[WHITE] = e.U & tploc[WPAWN];
  weak_pawns[BLACK] = e.U & tploc[BPAWN];
  passed_from_byte(BLACK, int(e.U >> 56));
  passed_from_byte(WHITE, int(e.U & 0xff));
}

// Pawn terms from scratch, stored in the pawn hash when it is on.
void compute_pawns() {
  BITBOARD wp = tploc[WPAWN], bp = tploc[BPAWN];
  uint16_t filebits = 0;
  // The pawn files and pawn attacks are inputs of pawn_structure and must be complete before the
  // two calls below.
  pawn_files[WHITE] = pawn_files[BLACK] = 0;
  for (int f = 0; f < 8; f++) {
    bool w = wp & file_mask[f], b = bp & file_mask[f];
    filestate[f] = w ? (b ? 1 : 3) : (b ? 2 : 0);
    filebits |= uint16_t(filestate[f] << (2 * (7 - f)));
    if (w) pawn_files[WHITE] |= 1 << f;
    if (b) pawn_files[BLACK] |= 1 << f;
  }
  // The edge file is removed before each shift so that attacks do not wrap round the board: a pawn
  // on a2 (8) shifted by 7 would land on h2 (15).
  pawn_attacks[WHITE] = ((wp & not_file[0]) << 7) | ((wp & not_file[7]) << 9);
  pawn_attacks[BLACK] = ((bp & not_file[0]) >> 9) | ((bp & not_file[7]) >> 7);
  int b = pawn_structure(BPAWN, -8, 6, BLACK);
  int w = pawn_structure(WPAWN, 8, 1, WHITE);
  pwn = (w - b) * fwpawn;
  // Eight White pawns that match Black's set after one step up imply eight Black pawns too, so one
  // count is enough.
  blocked8 = pawn_count(WHITE) == 8 && (wp << 8) == bp;
  // A score that does not fit the entry's field is not stored: the next probe recomputes it.
  if (phash_on && pwn >= INT16_MIN && pwn <= INT16_MAX) {
    BITBOARD sets[2] = {holes[WHITE] | (blocked8 ? PHASH_BLOCKED8 : 0), holes[BLACK]};
    BITBOARD side_sets[2] = {weak_pawns[WHITE] | BITBOARD(passed_files[WHITE]),
                             weak_pawns[BLACK] | BITBOARD(passed_files[BLACK]) << 56};
    // The entry goes under the current ply's key, so make_pawn_key must have run for this node.
    // Only the structure score is stored, because passed-pawn values depend on the pieces.
    store_pawnhash(filebits, int16_t(pwn), sets, side_sets);
  }
}

// One side's passed-pawn sum, from that side's view.
int passer_sum(int side) {
  int enemy = 1 - side;
  int enemy_pieces = side == WHITE ? node->piece_counts & 15 : node->piece_counts >> 4;
  // Integer division makes passers count more as enemy pieces vanish: 8 times fppssd against none,
  // 4 against one, 2 against two or three, 1 against four to seven.
  int base = (8 / (enemy_pieces + 1)) * fppssd;
  bool enemy_queen = tploc[code_of_kind[K_QUEEN][enemy]] != 0;
  int m1 = enemy_queen ? 3 : 5, m2 = enemy_queen ? 1 : 2;
  bool race = false;
  if (enemy_pieces <= 1) {
    if (count_bits(tploc[code_of_kind[K_BISHOP][enemy]]) == 1 || count_bits(tploc[code_of_kind[K_KNIGHT][enemy]]) == 1)
      m1 = m2 = 1;
    race = pawn_count(side) > 1;
  }
  BITBOARD own_pawns = tploc[pawn_code[side]];
  BITBOARD sliders = tploc[code_of_kind[K_ROOK][enemy]] | tploc[code_of_kind[K_QUEEN][enemy]];
  int own_king = kingsq[side], enemy_king = kingsq[enemy];
  auto rel_rank = [side](int s) { return side == WHITE ? rank_of[s] : 7 - rank_of[s]; };
  int sum = 0, s6 = 0, s5 = 0;
  for (BITBOARD set = passed[side]; set;) {
    int s = pop_lowest(set);
    // r runs from 1 on the start rank to 6 one step before promotion, so w doubles per rank from 1
    // to 32.
    int r = rel_rank(s), w = 1 << (r - 1), factor;
    int front = s + pawn_step[side];
    // a. King race.
    if (race) {
      if (king_dist[own_king][s] <= 1 && rel_rank(own_king) >= r) sum += r * m1 * 512;
      if (king_dist[own_king][s] < king_dist[enemy_king][s]) sum += r * m1 * 256;
      sum /= passed_n[enemy] + 1;
    }
    if (is_occupied(front)) {
      // b. Blocked.
      factor = w / 4;
      // A blocked pawn keeps a quarter of w, which is 0 for r up to 2 and so skips part d. The
      // bonus here is withheld when the blocker is a king of either colour.
      if (kind_of[mailbox[front]] != K_KING) sum += r * r * m1 * 64;
    } else {
      // c. Free to move: the path to the last rank, attacks from behind.
      BITBOARD behind_squares = file_mask[file_of[s]] & ~passer_span[side][s] & ~sq_bit(s);
      bool behind = (attack_map[s] & sliders & behind_squares) != 0;
      factor = w;
      // The walk includes the pawn's own square. One undefended square that the enemy attacks cuts
      // the factor to a quarter; with a rook or queen behind the pawn, any undefended square does.
      for (int t = s; t >= 0 && t < 64; t += pawn_step[side])
        if (!attacked_by(t, side) && (attacked_by(t, enemy) || behind)) {
          factor = w / 4;
          break;
        }
      bool free = !behind && !attacked_by(front, enemy);
      // s6 is 0 before the first such pawn, 1 after one that is not free and 2 once a free one has
      // counted. With m1 = 5 and m2 = 2, a free first pawn gives 20480 and ends the bonus; a held
      // one gives 8192 and a free second adds 8192.
      if (r == 6 && s6 < 2) {
        if (free) {
          sum += (s6 == 0 ? m1 : m2) * 4096;
          s6 = 2;
        } else {
          if (s6 == 0) sum += m2 * 4096;
          s6 = 1;
        }
      } else if (r == 5 && s5 < 2 && s6 < 2) {
        // s5 works the same way one rank further back, and is passed over once s6 has reached 2.
        if (free) {
          sum += s5 == 0 ? 8192 : 4096;
          s5 = 2;
        } else {
          if (s5 == 0) sum += 4096;
          s5 = 1;
        }
      } else if (r == 4 && passed_n[side] > 2) {
        sum += 4096;
        int f = file_of[s];
        // The file test keeps s - 1 and s + 1 on the same rank.
        if (f >= 1 && f <= 6 && (passed[side] & sq_bit(s - 1)) && (passed[side] & sq_bit(s + 1))) sum += 8192;
      }
    }
    // d. The factor term and neighbours.
    if (factor > 0) {
      sum += factor * base;
      if (king_att[s] & passed[side])
        sum += (base / 2) * factor;
      else if (king_att[s] & own_pawns)
        sum += (base / 3) * factor;
    }
  }
  // The cap equals 256 whole score units after the division by 128.
  return sum > 32768 ? 32768 : sum;
}

// Halves the passed-pawn total once or twice with opposite-coloured bishops alone.
int opposite_bishops(int total) {
  if (node->piece_counts != 0x11 || count_bits(tploc[WBISHOP]) != 1 || count_bits(tploc[BBISHOP]) != 1) return total;
  int wc = square_colour[lowest_square(tploc[WBISHOP])], bc = square_colour[lowest_square(tploc[BBISHOP])];
  if (wc == bc) return total;
  total /= 2;
  opp_bishops = 1;
  BITBOARD wp = tploc[WPAWN], bp = tploc[BPAWN];
  // The second halving applies when the side that is behind has pawns and all of them stand on its
  // own bishop's colour, out of reach of the enemy bishop.
  if ((total < 0 && wp && !(wp & ~colour_squares[wc])) || (total > 0 && bp && !(bp & ~colour_squares[bc]))) {
    opp_bishops = 2;
    // EVALU8 also halves T_pos opp_bishops times, so the count must match the halvings made here.
    total /= 2;
  }
  return total;
}

bool bishop_faces(int bishop_sq, PIECE bishop, int pawn_sq, PIECE pawn) {
  return mailbox[bishop_sq] == bishop && mailbox[pawn_sq] == pawn && attacked_by(pawn_sq, colour_of[pawn]);
}

// The two targets are the only moves of a knight in that corner, for example b3 and c2 from a1. It
// counts as caught when both exchanges lose material.
bool knight_caught(int knight_sq, PIECE knight, int to1, int to2) {
  int white = colour_of[knight] == WHITE;
  return mailbox[knight_sq] == knight && see(white, knight_sq, to1) < 0 && see(white, knight_sq, to2) < 0;
}

// Bishops shut in by a defended pawn and knights caught in a corner.
int trapped_pieces() {
  int v = 0;
  // The two sides of the board are joined by "or", so each line scores at most once. A trapped
  // Black piece counts for White.
  if (bishop_faces(8, BBISHOP, 17, WPAWN) || bishop_faces(15, BBISHOP, 22, WPAWN)) v += 96;
  if (bishop_faces(1, BBISHOP, 10, WPAWN) || bishop_faces(6, BBISHOP, 13, WPAWN)) v += 96;
  if (bishop_faces(48, WBISHOP, 41, BPAWN) || bishop_faces(55, WBISHOP, 46, BPAWN)) v -= 96;
  if (bishop_faces(57, WBISHOP, 50, BPAWN) || bishop_faces(62, WBISHOP, 53, BPAWN)) v -= 96;
  if (knight_caught(0, BKNIGHT, 17, 10)) v += 128;
  if (knight_caught(7, BKNIGHT, 22, 13)) v += 128;
  if (knight_caught(56, WKNIGHT, 41, 50)) v -= 128;
  if (knight_caught(63, WKNIGHT, 46, 53)) v -= 128;
  return v;
}

int centre_control() {
  int sum = 0;
  for (int i = 0; i < 10; i++) {
    int w = centre_white[i], b = centre_black[i];
    sum += count_bits(attack_map[w] & tmloc[WHITE]) - count_bits(attack_map[b] & tmloc[BLACK]);
    sum += (mailbox[w] == WPAWN) - (mailbox[b] == BPAWN);
  }
  return sum;
}

}  // namespace

void EVALU8() {
  // 1.
  eval_count++;
  // opposite_bishops sets this only when its pattern fits, so a value from the previous node would
  // otherwise survive.
  opp_bishops = 0;
  T_pos = T_value = T_mobla = T_mobli = pwn = T_king = T_wk = T_cent = T_rook = T_develop = 0;
  // 2.
  int pawns = pawn_count(WHITE) + pawn_count(BLACK);
  endgame_phase = (!tploc[WQUEEN] && !tploc[BQUEEN]) || unsigned(mat_sum - 64 * pawns) < unsigned(fendgm);
  // 3.-4. Pawn terms, from the pawn hash when it holds them.
  const PEHASH_ENTRY* e = nullptr;
  if (phash_on) {
    make_pawn_key();
    e = probe_pawnhash();
  }
  if (e)
    read_pawnhash(*e);
  else
    compute_pawns();
  // 5.
  if (blocked8) {
    // The slot must be written before leaving, since the caller reads the node's value from there.
    value_slot() = 0;
    return;
  }
  // 6.-7. Passed pawns.
  int total = passer_sum(WHITE) - passer_sum(BLACK);
  // Passed pawns are added only after the hash has been read or written, so the stored score stays
  // purely structural.
  pwn += opposite_bishops(total);
  // 8.
  T_king = (king_safety(WKING, WPAWN, BQUEEN, BROOK, BBISHOP, WHITE, WROOK) -
            king_safety(BKING, BPAWN, WQUEEN, WROOK, WBISHOP, BLACK, BROOK)) *
           fwking;
  // 9.
  T_value = trapped_pieces();
  // 10. Lazy exit.
  int v = ((T_king + pwn) / 128 + node->MbVal + T_value) * side_sign();
  // v is already in the mover's view, like alpha and beta. With T_king + pwn = 6400, MbVal 100 and
  // T_value -96, v is 54 for White to move and -54 for Black.
  if ((v + lazwin < alpha[jntk] || v > beta[jntk] + lazwin) && !feature_off(TS_LAZYEVAL)) {
    value_slot() = v;
    lazy_count++;
    return;
  }
  // 11. Full evaluation.
  if (!endgame_phase) {
    T_rook = (eval_rooks(tploc[WROOK], rank_mask[6], WHITE) - eval_rooks(tploc[BROOK], rank_mask[1], BLACK)) * fwrook;
    T_cent = centre_control() * fwcent;
  } else {
    int open = 0;
    for (int f = 0; f < 8; f++) open += filestate[f] == 0;
    T_rook = (rook_activity(WHITE, open) - rook_activity(BLACK, open)) * fwrook;
  }
  T_wk =
      (eval_weak(holes[BLACK], weak_pawns[BLACK], WHITE) - eval_weak(holes[WHITE], weak_pawns[WHITE], BLACK)) * fwweak;
  // This term is not cleared at the top with the others, so it must be reset before the mobility
  // calls and the clamp.
  T_immobl = 0;
  T_mobli = eval_mobility(0) * fwminm;
  T_mobla = eval_mobility(1) * fwmajm;
  T_pos = T_rook + T_cent + T_wk + T_king + pwn + T_mobli + T_mobla;
  for (int i = 0; i < opp_bishops; i++) T_pos /= 2;
  if (!develop_off) {
    T_develop = eval_develop(WBISHOP, WKNIGHT, rank_mask[0]) - eval_develop(BBISHOP, BKNIGHT, rank_mask[7]);
    // The development count is a penalty: a higher count for White lowers the score.
    T_pos -= T_develop * fwdevp;
  }
  T_immobl = T_immobl < -96 ? -96 : T_immobl > 96 ? 96 : T_immobl;
  int p = T_value + T_pos / 128 + T_immobl;
  if (std::abs(p) >= maxposval) maxposval = std::abs(p);
  // From here T_value is the final score in the mover's view, no longer the trapped-piece term.
  // eval_breakdown turns it back to White's view.
  T_value = (node->MbVal + p) * side_sign();
  int clock = locations[zugnr + jntk].halfmove;
  // The score fades as the halfmove clock runs: it is halved from 41, divided by 3 from 60 and by
  // 4 from 80. A value of 300 at clock 65 becomes 100.
  if (clock > 40) T_value /= clock / 20;
  value_slot() = T_value;
}

EVAL_BREAKDOWN* eval_breakdown(EVAL_BREAKDOWN* out) {
  // Clearing first makes any term that the chosen evaluator does not touch read as 0 instead of a
  // leftover from an earlier node.
  T_pos = T_value = T_mobla = T_mobli = pwn = T_king = T_wk = T_cent = T_rook = T_develop = 0;
  T_immobl = T_nearness = 0;
  evaluators[node->evaluator]();
  *out = {
      node->evaluator, T_pos,     T_value * side_sign(), T_mobla, T_mobli, pwn, T_king, T_wk, T_cent, T_rook, T_develop,
      T_immobl,        T_nearness};
  return out;
}
