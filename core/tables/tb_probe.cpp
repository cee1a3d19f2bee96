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

namespace {

constexpr int KINDS = 5;          // pawn, knight, bishop, rook, queen: the order of the lists
constexpr int SLOTS_PER_KIND = 3;
constexpr int KING_SLOT = 15;
constexpr int MAX_TB_MEN = 5;
constexpr int TB_MATE = 32639;    // beyond this a table value is a distance to mate
constexpr int SKIP_DEPTH = 3;     // shallower nodes with five men and a material edge are not probed
constexpr int SKIP_BALANCE = 256;
constexpr PIECE_KIND list_kinds[KINDS] = {K_PAWN, K_KNIGHT, K_BISHOP, K_ROOK, K_QUEEN};

}  // namespace

int probe_egtb(int ply, int, int* value) {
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
  int lists[2][16] = {};
  for (int side = 0; side < 2; side++) {
    for (int k = 0; k < KINDS; k++) {
      int slot = k * SLOTS_PER_KIND;
      for (BITBOARD b = tploc[kind_code[side][list_kinds[k]]]; b;) lists[side][slot++] = pop_lowest(b);
    }
    lists[side][KING_SLOT] = kingsq[side];
  }
  // 2.-4. The table, the side it is read for and the order of the lists.
  int id = tb_find_table(counts);
  if (id == 0) return 0;
  int table_side = jntm, invert = 0;
  const int* first = lists[0];
  const int* second = lists[1];
  if (id < 0) {
    id = -id;
    table_side = 1 - jntm;
    std::swap(first, second);
    invert = 1;
  }
  if (!tb_registered(id, table_side)) return 0;
  TB_INDEX_FN index = tb_index_fn(id, table_side);
  if (!index) return 0;
  // 5.-7.
  int ep = epsq[ply] ? epsq[ply] : TB_NO_EP;
  int s = tb_probe(id, table_side, index(first, second, ep, invert));
  if (s == TB_NO_VALUE) return 0;
  *value = s > 0 ? 2 * s - 32767 : s < 0 ? 2 * s + 32765 : 0;
  return 1;
}

int probe_egtb_node() {
  if (!tb_use || men_count > tb_men) return 0;
  ntb_probes++;
  if (node->depth < SKIP_DEPTH && men_count >= 5 && std::abs(node->MbVal) >= SKIP_BALANCE) return 0;
  int v;
  if (!probe_egtb(jntk, jntm, &v)) return 0;
  tbhits++;
  if (v > TB_MATE) {
    v -= jntk;
  } else if (v < -TB_MATE) {
    v += jntk;
  } else {
    int balance = mat_balance / 64;
    v += jntm == WHITE ? balance : -balance;
  }
  bestv[jntk] = v;
  return 1;
}
