#include "search/node_tables.h"

#include "board/board.h"
#include "board/engine_tables.h"
#include "board/material.h"
#include "board/search_data.h"
#include "tables/bitbase_probe.h"
#include "tables/tb_probe.h"

namespace {

constexpr int BITBASE_DEPTH = 48;   // the node's value came from a bitbase
constexpr int TABLEBASE_DEPTH = 49; // from a tablebase
constexpr int OWN_PAWN_LIMIT = 2;   // with the engine's pawn(s), bitbases only this close to the horizon
constexpr int KPPKP_KEEP = -128;    // a verdict above this ends the node even for the engine's pawns
constexpr int WHITE_PAWN_KEEP = -128;
constexpr int BLACK_PAWN_KEEP = -256;

inline int balance64() { return jntm == WHITE ? mat_balance / 64 : -(mat_balance / 64); }

// The side to move can take en passant.
bool ep_capture() {
  int ep = epsq[jntk];
  return ep && (pawn_att[1 - jntm][ep] & tploc[pawn_code[jntm]]);
}

// 5. Bitbases: 1 when the node is finished.
int bitbase_step(int p) {
  NODE_REC* n = node;
  if ((bbsearch1 || bbpsearch1) && n->depth > OWN_PAWN_LIMIT) return 0;
  if (men_count != 5 || !(p > 2 || bbsearch) || !(bb5_ok || bbp_ok)) return 0;
  int wp = count_bits(tploc[WPAWN]), bp = count_bits(tploc[BPAWN]);
  int v;
  if (bbp_ok && wp + bp == 3 && wp && bp) {
    // KPPKP: the two pawns' side to move goes on; else the bitbase decides.
    int two = wp == 2 ? WHITE : BLACK;
    if (jntm == two) {
      if (n->depth == 0) n->depth = 1;
      return 0;
    }
    if (ep_capture()) {
      n->depth = int8_t(n->depth + 2);
      return 0;
    }
    if (evalkppkp(&v) != 0) return 0;
    bestv[p] = v;
    if (!bbpsearch || (bbpsearch1 && v > KPPKP_KEEP)) {
      n->depth = BITBASE_DEPTH;
      return 1;
    }
    return 0;
  }
  if (!bb5_ok || wp + bp != 1) return 0;
  bool rooks = n_ktbkt && count_bits(tploc[WROOK]) == 1 && count_bits(tploc[BROOK]) == 1;
  bool queens = n_kdbkd && count_bits(tploc[WQUEEN]) == 1 && count_bits(tploc[BQUEEN]) == 1;
  if (!rooks && !queens) return 0;
  // KRPKR, KQPKQ: the pawn's side to move goes on; else the bitbase decides.
  int pawn_side = wp ? WHITE : BLACK;
  if (jntm == pawn_side) {
    if (n->depth == 0) n->depth = 1;
    return 0;
  }
  int r = eval5bits(queens ? 1 : 0, &v);
  if (r < 0) return 0;
  if (r == 1) {
    bestv[p] = balance64();
    n->depth = 0;
    return 0;
  }
  bestv[p] = v;
  if (!bbsearch || (bbsearch1 && v > (pawn_side == WHITE ? WHITE_PAWN_KEEP : BLACK_PAWN_KEEP))) {
    n->depth = BITBASE_DEPTH;
    return 1;
  }
  n->depth = 0;
  return 0;
}

// 6. Tablebases: 1 when the node is finished.
int tablebase_step() {
  if (men_count >= 5 && node->evaluator == EV_ELEFIN) return 0;
  if (!probe_egtb_node()) return 0;
  node->depth = TABLEBASE_DEPTH;
  return 1;
}

}  // namespace

int probe_node_tables() { return bitbase_step(jntk) || tablebase_step(); }
