/*
 * Builds the table that maps a material signature to an evaluator and a score. init_matbal turns
 * the letter rows into keys with half_key, adds the colour mirror of each, then two symmetric rows
 * by hand. Draw rows keep the value fcntmp had during the fill, so a change of fcntmp reaches the
 * table only through another call.
 */
#include "eval/material_table.h"

#include "base/game_record.h"
#include "board/board.h"
#include "board/material.h"
#include "eval/eval_vars.h"

namespace {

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
  // Fields from the low end: four bits of pawns, then three each for rooks, knights, bishops and
  // queens, 16 in all. BPP gives 0x402.
  MATBALKEY k = 0;
  for (; *men; men++) k += *men == 'P' ? 0x1 : *men == 'R' ? 0x10 : *men == 'N' ? 0x80 : *men == 'B' ? 0x400 : 0x2000;
  return k;
}

void add_row(uint8_t evaluator, MATBALKEY key, int score) {
  // Rows past MATBAL_ROWS are dropped silently.
  if (matbal_rows < MATBAL_ROWS) matbal_table[matbal_rows++] = {evaluator, key, score};
}

}  // namespace

void init_matbal() {
  for (int c = 0; c < 13; c++) matbal_inc[c] = int(matbal_increment[c]);
  matbal_limit = 1280;
  // Starting from 0 lets a repeated call replace the old rows.
  matbal_rows = 0;
  const int draw = fcntmp;
  for (const ROW_SPEC& r : row_specs) {
    int score = r.score == DRAW ? draw : r.score;
    MATBALKEY white = half_key(r.white), black = half_key(r.black);
    add_row(r.evaluator, white | black << 16, score);
    // The mirror swaps the halves and negates the score, but a draw keeps its sign: R against NP
    // is 0x00810010 with -10 and 0x00100081 with 10.
    add_row(r.evaluator, black | white << 16, r.score == DRAW ? draw : -score);
  }
  // Pawn against pawn and bare kings are their own mirrors, so one row each is enough.
  add_row(EV_ELEKPKP, 0x00010001, 0);
  add_row(EV_EVAL0, 0, draw + jntk);
  // Told last, once the new rows are in place; the cache is optional.
  if (matbal_cache) matbal_cache->inputs_changed();
}
