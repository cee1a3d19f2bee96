/*
 * Turns the signature in node->matbal into the node's piece counts, material score and evaluator.
 * calc_matbal asks the cache first, if one is set, and on a miss runs classify and stores whether
 * a table row gave the answer. classify looks for an exact table match, else computes a score from
 * White's view and picks an evaluator by the men left.
 */
#include "board/material.h"

#include "board/board.h"

MATBAL matbal_table[MATBAL_ROWS];
int matbal_rows;
int matbal_inc[13];
int matbal_limit;
uint8_t default_evaluator = EV_EVALU8;
int promo_bishop_balance;
const MATBAL_CACHE* matbal_cache;

namespace {

constexpr int trade_pawns[9] = {0, 16, 24, 26, 28, 30, 31, 32, 32};
constexpr int trade_pieces[16] = {0, 32, 16, 8, 6, 4, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0};

// Counts of one side's half of a signature.
struct SIDE_COUNTS {
  int pawns, rooks, knights, bishops, queens;
  int pieces() const { return rooks + knights + bishops + queens; }
};
SIDE_COUNTS counts_of(uint32_t half) {
  return {int(half & 15), int((half >> 4) & 7), int((half >> 7) & 7), int((half >> 10) & 7), int((half >> 13) & 7)};
}

// The classification of the current node; true when a table row gave it.
bool classify();

}  // namespace

void set_default_evaluator(uint8_t evaluator) {
  // Cached classifications depend on the default evaluator, so the cache is told, but only on a
  // real change.
  if (evaluator == default_evaluator) return;
  default_evaluator = evaluator;
  if (matbal_cache) matbal_cache->inputs_changed();
}

void calc_matbal() {
  if (!matbal_cache) {
    classify();
    return;
  }
  if (matbal_cache->probe()) return;
  matbal_cache->store(classify());
}

namespace {

bool classify() {
  NODE_REC* n = node;
  SIDE_COUNTS w = counts_of(n->matbal & 0xffff), b = counts_of(n->matbal >> 16);
  int wp = w.pieces(), bp = b.pieces();
  n->piece_counts = uint8_t(((wp > 15 ? 15 : wp) << 4) | (bp > 15 ? 15 : bp));

  if (mat_sum < matbal_limit || men_count < 9) {
    for (int i = 0; i < matbal_rows; i++)
      if (matbal_table[i].key == n->matbal) {
        n->MbVal = matbal_table[i].score;
        n->evaluator = matbal_table[i].evaluator;
        return true;
      }
    if (n->evaluator == EV_EVAL0 && n->depth > 0) n->depth = 0;
  }
  int bal = mat_balance, v = 0;
  // A lead counts for more with many own pawns and few own pieces: bal 100 with 5 pawns, 2 pieces
  // and no enemy queen gives 100 + 30 + 16 + 32 = 178.
  if (bal > 0) v = bal + trade_pawns[w.pawns > 8 ? 8 : w.pawns] + trade_pieces[wp & 15] + (b.queens == 0 ? 32 : 0);
  if (bal < 0) v = bal - trade_pieces[bp & 15] - trade_pawns[b.pawns > 8 ? 8 : b.pawns] - (w.queens == 0 ? 32 : 0);
  v += 4 * w.bishops - 4 * b.bishops;
  if (w.bishops == 2) v += 8;
  if (b.bishops == 2) v -= 8;
  n->MbVal = v;

  MATBALKEY key = n->matbal;
  // A signature of pawns alone also fits both bishop masks, so PAWNS_ONLY has to be tested first.
  if (mat_sum <= 1024) {
    uint8_t e = EV_COUNT;
    if (fits(key, PAWNS_ONLY)) e = EV_EVAKPKP;
    else if (fits(key, WHITE_BISHOPS_PAWNS) && w.pawns > 0) e = EV_EVALBP;
    else if (fits(key, BLACK_BISHOPS_PAWNS) && b.pawns > 0) e = EV_EVALBP;
    else if (fits(key, WHITE_QUEEN_PAWNS) && b.pawns > 0) e = EV_EVALQP;
    else if (fits(key, BLACK_QUEEN_PAWNS) && w.pawns > 0) e = EV_EVALQP;
    if (e != EV_COUNT) {
      n->evaluator = e;
      return false;
    }
  }
  // A zero half means that side has only its king, which selects EV_ELEFIN.
  n->evaluator = ((key & 0xffff) && (key >> 16)) ? default_evaluator : uint8_t(EV_ELEFIN);
  return false;
}

}  // namespace
