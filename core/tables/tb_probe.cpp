#include "tables/tb_probe.h"

#include <cstdlib>
#include <utility>

#include "board/board.h"
#include "board/search_data.h"
#include "tables/tbkit.h"

int tb_men;
int tb_use;
long ntb_probes;
long tbhits;
int (*tb_kit_probe)(int, int, int*);
int tb_kit_men;
int tb_kit_use;
void (*tb_probe_seen)(const int[10], int);

namespace {

constexpr int KINDS = 5;          // pawn, knight, bishop, rook, queen: the order of the lists
constexpr int SLOTS_PER_KIND = 3;
constexpr int KING_SLOT = 15;
constexpr int MAX_TB_MEN = 5;
constexpr int SKIP_DEPTH = 3;     // shallower nodes with five men and a material edge are not probed
constexpr int SKIP_BALANCE = 256;
constexpr PIECE_KIND list_kinds[KINDS] = {K_PAWN, K_KNIGHT, K_BISHOP, K_ROOK, K_QUEEN};

// The kit's score of a win in n moves (32767 - n) or a loss in n moves (-32766 + n) on the
// engine's scale: the win as a mate after 2 n plies, the loss after 2 n plies from here.
int table_value(int s) {
  if (s > 0) return ZV - 2 * EDITION.mate_step * (32767 - s);
  if (s < 0) return EDITION.mate_step * (2 * (s + 32766) + EDITION.mate_offset) - ZV;
  return 0;
}

bool kit_answers(int ply, int side, int* value) {
  return tb_kit_probe && tb_kit_use && men_count <= tb_kit_men && tb_kit_probe(ply, side, value);
}

// The Nalimov tables' answer for the search board at ply.
int nalimov_probe(int ply, int* value) {
  // 1. Counters first: no list gets more men than it has slots.
  int counts[2 * KINDS];
  int men = 2;
  for (int side = 0; side < 2; side++)
    for (int k = 0; k < KINDS; k++) {
      int n = count_bits(tploc[kind_code[side][list_kinds[k]]]);
      if (n > SLOTS_PER_KIND) return 0;
      counts[side * KINDS + k] = n;
      men += n;
    }
  if (men > MAX_TB_MEN || men > tb_men) return 0;
  // 2.-4. The table (found only when registered), the side it is read for and the order of the lists.
  int id = tb_find_table(counts);
  if (tb_probe_seen) tb_probe_seen(counts, id != 0);
  if (id == 0) return 0;
  int lists[2][16] = {};
  for (int side = 0; side < 2; side++) {
    for (int k = 0; k < KINDS; k++) {
      int slot = k * SLOTS_PER_KIND;
      for (BITBOARD b = tploc[kind_code[side][list_kinds[k]]]; b;) lists[side][slot++] = pop_lowest(b);
    }
    lists[side][KING_SLOT] = kingsq[side];
  }
  int table_side = jntm, invert = 0;
  const int* first = lists[0];
  const int* second = lists[1];
  if (id < 0) {
    id = -id;
    table_side = 1 - jntm;
    std::swap(first, second);
    invert = 1;
  }
  TB_INDEX_FN index = tb_index_fn(id, table_side);
  if (!index) return 0;
  // 5.-7.
  int ep = epsq[ply] ? epsq[ply] : TB_NO_EP;
  int s = tb_probe(id, table_side, index(first, second, ep, invert));
  if (s == TB_NO_VALUE) return 0;
  *value = table_value(s);
  return 1;
}

}  // namespace

int probe_egtb(int ply, int side, int* value) { return kit_answers(ply, side, value) || nalimov_probe(ply, value); }

int probe_egtb_node() {
  int v;
  if (kit_answers(jntk, jntm, &v)) {
    tbhits++;
  } else {
    if (!tb_use || men_count > tb_men) return 0;
    ntb_probes++;
    if (node->depth < SKIP_DEPTH && men_count >= 5 && std::abs(node->MbVal) >= SKIP_BALANCE) return 0;
    if (!nalimov_probe(jntk, &v)) return 0;
    tbhits++;
  }
  const int mate = EDITION.tb_mate_above;
  if (v > mate) {
    v -= EDITION.mate_step * jntk;
  } else if (v < -mate) {
    v += EDITION.mate_step * jntk;
  } else {
    int balance = mat_balance / 64;
    v += jntm == WHITE ? balance : -balance;
  }
  bestv[jntk] = v;
  return 1;
}
