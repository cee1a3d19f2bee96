/*
 * Maps material to a score and an evaluator. A signature holds White's men in the low 16 bits and
 * Black's in the high 16, with one bit field per kind of man. init_matbal expands the row list
 * into a lookup table and must run before calc_matbal, which writes MbVal and evaluator to the
 * current node: from the table on an exact match, otherwise from the material balance and a series
 * of signature tests.
 */
#include "material.h"

#include "board.h"
#include "eval_vars.h"

MATBAL matbal_table[MATBAL_ROWS];
int matbal_rows;
int matbal_inc[13];
int matbal_limit;
uint8_t default_evaluator = EV_EVALU8;

namespace {

// Both are indexed by the leading side's own counts: the bonus grows with the pawns it keeps and
// as its pieces come off, 16 for two pieces and 32 for one.
constexpr int trade_pawns[9] = {0, 16, 24, 26, 28, 30, 31, 32, 32};
constexpr int trade_pieces[16] = {0, 32, 16, 8, 6, 4, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0};

// One line of the table: the material (White's men, Black's men, kings left out), the evaluator
// and the score; every line stands for itself and its colour mirror with the score negated.
constexpr int DRAW = 0x7fffffff;  // the draw value at build time
struct ROW_SPEC {
  const char* white;
  const char* black;
  uint8_t evaluator;
  int score;
};
constexpr ROW_SPEC row_specs[] = {
    {"B", "", EV_EVAL0, DRAW},        {"N", "", EV_EVAL0, DRAW},        {"B", "N", EV_EVAL0, DRAW},
    {"BP", "N", EV_EVALU8, DRAW},     {"BP", "B", EV_EVALU8, DRAW},     {"NP", "N", EV_EVALU8, DRAW},
    {"NP", "B", EV_EVALU8, DRAW},     {"R", "N", EV_EVALU8, DRAW},      {"R", "NP", EV_EVALU8, -10},
    {"R", "NPP", EV_EVALU8, -64},     {"R", "B", EV_EVALU8, DRAW},      {"R", "BP", EV_EVALU8, -10},
    {"R", "BPP", EV_EVALU8, -64},     {"B", "P", EV_EVALU8, 0},         {"N", "P", EV_EVALU8, -32},
    {"B", "PP", EV_EVALU8, -32},      {"N", "PP", EV_EVALU8, -64},      {"B", "PPP", EV_EVALU8, -64},
    {"N", "PPP", EV_EVALU8, -96},     {"RN", "R", EV_EVALU8, DRAW},     {"RN", "RP", EV_EVALU8, DRAW},
    {"RN", "RPP", EV_EVALU8, DRAW},   {"RN", "RPPP", EV_EVALU8, -64},   {"RB", "R", EV_EVALU8, DRAW},
    {"RB", "RP", EV_EVALU8, DRAW},    {"RB", "RPP", EV_EVALU8, DRAW},   {"RB", "RPPP", EV_EVALU8, -64},
    {"QN", "Q", EV_EVALU8, DRAW},     {"QN", "QP", EV_EVALU8, DRAW},    {"QN", "QPP", EV_EVALU8, DRAW},
    {"QB", "Q", EV_EVALU8, DRAW},     {"QB", "QP", EV_EVALU8, DRAW},    {"QB", "QPP", EV_EVALU8, DRAW},
    {"NN", "N", EV_EVALU8, DRAW},     {"NN", "NP", EV_EVALU8, DRAW},    {"NN", "NPP", EV_EVALU8, DRAW},
    {"BN", "N", EV_EVALU8, DRAW},     {"BN", "NP", EV_EVALU8, DRAW},    {"BN", "NPP", EV_EVALU8, DRAW},
    {"BB", "N", EV_EVALU8, 384},      {"BB", "NP", EV_EVALU8, DRAW},    {"BB", "NPP", EV_EVALU8, DRAW},
    {"NN", "B", EV_EVALU8, DRAW},     {"NN", "BP", EV_EVALU8, DRAW},    {"NN", "BPP", EV_EVALU8, DRAW},
    {"BN", "B", EV_EVALU8, DRAW},     {"BN", "BP", EV_EVALU8, DRAW},    {"BN", "BPP", EV_EVALU8, DRAW},
    {"BB", "B", EV_EVALU8, DRAW},     {"BB", "BP", EV_EVALU8, DRAW},    {"BB", "BPP", EV_EVALU8, DRAW},
    {"NN", "", EV_EVAL0, DRAW},       {"BN", "", EV_ELENGTBSH, 512},    {"P", "", EV_ELEKPK, 128},
};

// One side's half of a signature from its men's letters.
constexpr MATBALKEY half_key(const char* men) {
  // Each letter adds one to its field, so "RN" gives 0x10 + 0x80 = 0x90 and "BP" gives 0x401. A
  // letter other than P, R, N or B counts as a queen.
  MATBALKEY k = 0;
  for (; *men; men++) k += *men == 'P' ? 0x1 : *men == 'R' ? 0x10 : *men == 'N' ? 0x80 : *men == 'B' ? 0x400 : 0x2000;
  return k;
}

void add_row(uint8_t evaluator, MATBALKEY key, int score) {
  if (matbal_rows < MATBAL_ROWS) matbal_table[matbal_rows++] = {evaluator, key, score};
}

// Counts of one side's half of a signature.
struct SIDE_COUNTS {
  int pawns, rooks, knights, bishops, queens;
  int pieces() const { return rooks + knights + bishops + queens; }
};
SIDE_COUNTS counts_of(uint32_t half) {
  // The shifts match the units in half_key, so the two must change together.
  return {int(half & 15), int((half >> 4) & 7), int((half >> 7) & 7), int((half >> 10) & 7), int((half >> 13) & 7)};
}

}  // namespace

void init_matbal() {
  for (int c = 0; c < 13; c++) matbal_inc[c] = int(matbal_increment[c]);
  matbal_limit = 1280;
  matbal_rows = 0;
  // Draw rows store the value fcntmp has now; a later change reaches them only when init_matbal
  // runs again.
  const int draw = fcntmp;
  for (const ROW_SPEC& r : row_specs) {
    int score = r.score == DRAW ? draw : r.score;
    MATBALKEY white = half_key(r.white), black = half_key(r.black);
    // "BP" against "N" becomes 0x00800401, and its mirror 0x04010080. A draw is worth the same for
    // both colours, so its score keeps its sign in the mirror row.
    add_row(r.evaluator, white | black << 16, score);
    add_row(r.evaluator, black | white << 16, r.score == DRAW ? draw : -score);
  }
  // One pawn each is its own mirror image and needs a single row.
  add_row(EV_ELEKPKP, 0x00010001, 0);
  add_row(EV_EVAL0, 0, draw + jntk);
}

void calc_matbal() {
  NODE_REC* n = node;
  SIDE_COUNTS w = counts_of(n->matbal & 0xffff), b = counts_of(n->matbal >> 16);
  int wp = w.pieces(), bp = b.pieces();
  n->piece_counts = uint8_t(((wp > 15 ? 15 : wp) << 4) | (bp > 15 ? 15 : bp));

  if (mat_sum < matbal_limit || men_count < 9) {
    for (int i = 0; i < matbal_rows; i++)
      if (matbal_table[i].key == n->matbal) {
        n->MbVal = matbal_table[i].score;
        n->evaluator = matbal_table[i].evaluator;
        return;
      }
    // No row matched, yet the node still carries EV_EVAL0 from before. The test must come here,
    // because the code below replaces the evaluator.
    if (n->evaluator == EV_EVAL0 && n->depth > 0) n->depth = 0;
  }
  int bal = mat_balance, v = 0;
  // Example: White is 100 ahead with 5 pawns and 2 pieces and Black has no queen, so v = 100 + 30
  // + 16 + 32 = 178. At balance 0 only the bishop terms count.
  if (bal > 0) v = bal + trade_pawns[w.pawns > 8 ? 8 : w.pawns] + trade_pieces[wp & 15] + (b.queens == 0 ? 32 : 0);
  if (bal < 0) v = bal - trade_pieces[bp & 15] - trade_pawns[b.pawns > 8 ? 8 : b.pawns] - (w.queens == 0 ? 32 : 0);
  v += 4 * w.bishops - 4 * b.bishops;
  // With the 4 per bishop above, exactly two bishops bring 16 in all.
  if (w.bishops == 2) v += 8;
  if (b.bishops == 2) v -= 8;
  n->MbVal = v;

  MATBALKEY key = n->matbal;
  // MbVal is already set; from here only the evaluator is chosen, and the first signature that
  // fits wins.
  if (mat_sum <= 1024) {
    if (fits(key, PAWNS_ONLY)) return void(n->evaluator = EV_EVAKPKP);
    if (fits(key, WHITE_BISHOPS_PAWNS) && w.pawns > 0) return void(n->evaluator = EV_EVALBP);
    if (fits(key, BLACK_BISHOPS_PAWNS) && b.pawns > 0) return void(n->evaluator = EV_EVALBP);
    if (fits(key, WHITE_QUEEN_PAWNS) && b.pawns > 0) return void(n->evaluator = EV_EVALQP);
    if (fits(key, BLACK_QUEEN_PAWNS) && w.pawns > 0) return void(n->evaluator = EV_EVALQP);
  }
  // A bare king leaves its half of the key 0, which sends the node to EV_ELEFIN.
  n->evaluator = ((key & 0xffff) && (key >> 16)) ? default_evaluator : uint8_t(EV_ELEFIN);
}
