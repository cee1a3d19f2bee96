/*
 * Turns a chess position into a table index and the byte found there into a value. The men are
 * collected from eg_board and matched with an open table, or with one opened on demand; eg_lookup
 * then computes the index from the squares eg_wk to eg_s4. Symmetric positions share an entry:
 * arrays filled at program start fold the White king into a triangle of ten squares and carry the
 * other men along. The steps communicate through globals, so a match must be followed directly by
 * its lookup.
 */
#include "eg_probe.h"

#include <cstdio>
#include <cstring>

#include "base/log_streams.h"
#include "eg_board.h"
#include "eg_state.h"

int16_t eg_ksym[64];
int16_t eg_sqsym[1024];
int16_t eg_kpair[1024];
int8_t eg_fmirror[64];
int64_t eg_pos_index;

namespace {

int row(int s) { return s / 8; }
int col(int s) { return s % 8; }
int sq(int r, int c) { return 8 * r + c; }

// The quarter transform of a square: bit 0 for c >= 4, bit 1 for r >= 4.
int quarter(int s) { return (col(s) >= 4 ? 1 : 0) | (row(s) >= 4 ? 2 : 0); }
// Example: square 62 is in quarter 3 and moves to row 0, column 1, which is square 1.
int apply_quarter(int q, int s) {
  int r = row(s), c = col(s);
  if (q & 1) c = 7 - c;
  if (q & 2) r = 7 - r;
  return sq(r, c);
}

// The triangle a8 b8 c8 d8 b7 c7 d7 c6 d6 d5, numbered 0 to 9.
constexpr int triangle[10] = {0, 1, 2, 3, 9, 10, 11, 18, 19, 27};

int triangle_number(int s) {
  for (int k = 0; k < 10; k++)
    if (triangle[k] == s) return k;
  return -1;
}

int king_distance(int a, int b) {
  int dr = row(a) - row(b), dc = col(a) - col(b);
  if (dr < 0) dr = -dr;
  if (dc < 0) dc = -dc;
  return dr > dc ? dr : dc;
}

// Builds the index tables from the symmetry rules.
const bool tables_built = [] {
  for (int s = 0; s < 64; s++) {
    int q = quarter(s), t = apply_quarter(q, s);
    // d records where the folded king stands: 0 above the diagonal, 1 on it, 2 below it, where a
    // reflection is still needed.
    int d = col(t) > row(t) ? 0 : col(t) == row(t) ? 1 : 2;
    if (d == 2) t = sq(col(t), row(t));
    eg_ksym[s] = int16_t(triangle_number(t) | q << 4 | d << 6);
    eg_fmirror[s] = int8_t(8 * row(s) + 7 - col(s));
  }
  for (int d = 0; d < 4; d++)
    for (int q = 0; q < 4; q++)
      for (int s = 0; s < 64; s++) {
        // While d is 1 the men so far stand on the diagonal, and the first man off it decides for
        // those after it. Example: with the king on 0, a man on 16 becomes 2 and the next d is 2,
        // so later men are reflected too.
        int t = apply_quarter(q, s), r = row(t), c = col(t);
        int out = sq(r, c), next = d;
        if (d == 2 || (d == 1 && c < r)) out = sq(c, r), next = 2;
        else if (d == 1 && c > r) next = 0;
        else if (d == 3) next = 3;
        eg_sqsym[d << 6 | q << 8 | s] = int16_t(out | next << 6);
      }
  int count = 0;
  for (int i = 0; i < 1024; i++) eg_kpair[i] = EG_NO_PAIR;
  for (int k = 0; k < 10; k++)
    for (int b = 0; b < 64; b++) {
      int w = triangle[k];
      bool diagonal = row(w) == col(w);
      // With the White king on the diagonal the Black king is folded as well, so squares with col
      // < row get no number. Triangle square 0 thus has the pairs 0 to 32, and square 1 has 33 to
      // 90.
      if (king_distance(w, b) > 1 && (!diagonal || col(b) >= row(b))) eg_kpair[k << 6 | b] = int16_t(count++);
    }
  return count == EG_NO_PAIR;
}();

// The value of the men: the first open table that takes them, else one opened now.
EG_VALUE probe_men(const int* pieces, const int* squares, int n) {
  // The first table that matches decides, even when its lookup yields no value.
  for (etab* t = etabs; t->type != 0; t++)
    if (eg_matchtab(t, pieces, squares, n)) return eg_lookup(t);
  etab* end = eg_end_entry();
  if (!end || !eg_opentab(end, pieces, squares, n)) return EG_NO_VALUE;
  return eg_lookup(end);
}

}  // namespace

void eg_index() {
  // Each lookup passes its next d to the following man, so the order of the squares matters.
  // Example: White king 62 and Black king 0 give k = 1, q = 3, the folded square 63 and pair 90.
  int t = eg_ksym[eg_wk];
  int k = t & 15, q = (t >> 4) & 3, d = t & 0xC0;
  int u1 = eg_sqsym[d | q << 8 | eg_bk];
  int pair = eg_kpair[k << 6 | (u1 & 63)];
  if (pair >= EG_NO_PAIR) {
    eg_pos_index = EG_NO_INDEX;
    return;
  }
  int u2 = eg_sqsym[(u1 & 0xC0) | q << 8 | eg_s2];
  int u3 = eg_sqsym[(u2 & 0xC0) | q << 8 | eg_s3];
  int u4 = eg_sqsym[(u3 & 0xC0) | q << 8 | eg_s4];
  eg_pos_index = int64_t(pair) << 18 | (u2 & 63) << 12 | (u3 & 63) << 6 | (u4 & 63);
}

void eg_index_pawn() {
  int wk = eg_wk, bk = eg_bk, s2 = eg_s2, s3 = eg_s3, s4 = eg_s4;
  // Tested before the row check, so entry 0 is also used when that square is on an end row.
  if (s2 == wk) {
    eg_pos_index = 0;
    return;
  }
  int f = s2 % 8;
  // With a pawn on the board only the left-right mirror keeps the position equivalent, since pawns
  // move one way along the rows.
  if (f >= 4) {
    wk = eg_fmirror[wk], bk = eg_fmirror[bk], s2 = eg_fmirror[s2], s3 = eg_fmirror[s3], s4 = eg_fmirror[s4];
    f = 7 - f;
  }
  int r = s2 / 8;
  if (r < 1 || r > 6) {
    eg_pos_index = EG_NO_INDEX;
    return;
  }
  // Pawn places run from 0 to 23: a pawn on 52 is mirrored to 51, column 3, row 6, and gives 6 * 3
  // + 5 = 23.
  eg_pos_index = int64_t(6 * f + r - 1) << 24 | wk << 18 | bk << 12 | s3 << 6 | s4;
}

EG_VALUE eg_lookup(etab* t) {
  if (t->error != 0 || !t->huff) return EG_NOT_IN_TABLE;
  if (t->type == 4) eg_index_pawn();
  else eg_index();
  if (eg_pos_index == EG_NO_INDEX) return EG_NO_VALUE;
  uint32_t v = huff_decode(t->huff, eg_pos_index);
  // Must come before the mask, which would turn the error code into the value 255.
  if (v == HUFF_ERROR) return EG_NO_VALUE;
  v &= 0xff;
  if (v == 0) return EG_NOT_IN_TABLE;
  return EG_VALUE(v) + (t->type == 4 ? EG_PAWN_OFFSET : 0);
}

EG_VALUE eg_probe() {
  int pieces[5], squares[5];
  int n = eg_collect_men((eg_board.side & 1) == 0, pieces, squares);
  if (n > 5) return EG_NO_VALUE;
  return probe_men(pieces, squares, n);
}

EG_VALUE eg_minval(EG_VALUE best, EG_VALUE v) {
  // A first EG_NO_VALUE is stored as such, so EG_NONE_YET remains only where no value was offered
  // at all.
  if (best == EG_NONE_YET || best == EG_NO_VALUE) return v;
  if (v == EG_NO_VALUE) return best;
  return v < best ? v : best;
}

EG_VALUE eg_maxval(EG_VALUE best, EG_VALUE v) {
  if (best == EG_NONE_YET) return v;
  if (best == EG_NO_VALUE || v == EG_NO_VALUE) return EG_NO_VALUE;
  return v > best ? v : best;
}

namespace {
// The reader code of an engine code, 0 for one it does not know.
constexpr int8_t reader_codes[13] = {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14};
int reader_code(int code) { return code >= 0 && code <= 12 ? reader_codes[code] : 0; }

void wrong_piece(int code) {
  std::printf("Falsche Figur %d\n", code);
  log_printf("Falsche Figur %d\n", code);
}
}  // namespace

void eg_convboard(EG_POSITION& out, const uint8_t* board_squares, int side) {
  for (int v = 0; v < 64; v++) {
    int code = board_squares[v];
    // Empty squares are not written, so the caller has to clear the record first.
    if (code == 0) continue;
    if (int c = reader_code(code)) out.squares[eg_square(v)] = uint8_t(c);
    else wrong_piece(code);
  }
  out.side = int16_t(side);
}

EG_VALUE eg_boardvalue(const uint8_t* board_squares) {
  // Without branches per square: unknown codes are reported afterwards.
  static constexpr int8_t codes16[16] = {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 0, 0, 0};
  uint8_t in[64];
  int8_t out[64];
  std::memcpy(in, board_squares, sizeof in);
  int unknown = 0;
  for (int v = 0; v < 64; v++) {
    unknown |= in[v] > 12;
    // The mask keeps the index inside codes16. A code of 17 passes as 1 here, until the loop below
    // clears its square.
    out[eg_square(v)] = codes16[in[v] & 15];
  }
  std::memcpy(eg_board.squares, out, sizeof out);
  for (int v = 0; unknown && v < 64; v++)
    if (board_squares[v] > 12) {
      wrong_piece(board_squares[v]);
      eg_board.squares[eg_square(v)] = 0;
    }
  if (!eg_tables_set) {
    if (getetabs() == 0) log_printf("Fehler getetabs %s\n", eg_msg);
    // Set after a failure too, so getetabs is not called again for the next position.
    eg_tables_set = 1;
  }
  int pieces[5], squares[5];
  int n = eg_collect_men(false, pieces, squares);
  if (n > 5) return EG_NO_VALUE;
  return probe_men(pieces, squares, n);
}
