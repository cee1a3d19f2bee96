/*
 * Scores one stored position from a second set of tables in the engine's tablebase layer.
 * epdkit_set_position must come before epdkit_probe, which sorts the men into square lists by
 * kind, finds the table by its counts and converts the value read into the kit's score. The class
 * list only numbers the material for epdkit_table_present.
 */
#include "epd_kit.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "tables/tbkit.h"

const char epdkit_revision[] = "EPD Kit revision date: 1996.04.21";

namespace {

constexpr int KINDS = 5;  // pawn, knight, bishop, rook, queen: the kit's codes 0..4 and the lists' order
constexpr int SLOTS = 3;  // men of one kind a list holds
constexpr int KING_SLOT = 15;
constexpr int MAX_OTHERS = 3;  // men besides the kings

EPDKIT_POSITION last;

// One side's men as base 4 digits of P N B R Q.
int digit_sum(int code) { return code == 0 ? 0 : code % 4 + digit_sum(code / 4); }

// The classes: each pair of sides' men once, the larger code first.
const std::vector<std::pair<int, int>>& classes() {
  static std::vector<std::pair<int, int>> list;
  if (list.empty()) {
    // A code has one base 4 digit per kind, pawns lowest: a queen is 256 and a rook 64, so queen
    // against rook is the pair {256, 64}.
    for (int a = 0; a < 1024; a++)
      for (int b = 0; b <= a; b++)
        if (digit_sum(a) + digit_sum(b) <= MAX_OTHERS) list.push_back({a, b});
  }
  return list;
}

void counts_of(int code, int* out) {
  for (int k = 0; k < KINDS; k++, code /= 4) out[k] = code % 4;
}

}  // namespace

void epdkit_set_position(const EPDKIT_POSITION& pos) { last = pos; }

const EPDKIT_POSITION& epdkit_position() { return last; }

int16_t epdkit_probe() {
  // Tablebases hold no position with castling rights.
  if (last.castling != 0 || (last.side != 0 && last.side != 1)) return EPDKIT_NO_SCORE;
  int counts[2 * KINDS] = {};
  int lists[2][16] = {};
  int kings[2] = {0, 0};
  for (int s = 0; s < 64; s++) {
    int c = last.squares[s];
    if (c == EPDKIT_EMPTY) continue;
    if (c > EPDKIT_EMPTY) return EPDKIT_NO_SCORE;
    int side = c / 6, kind = c % 6;
    if (kind == 5) {
      if (kings[side]++) return EPDKIT_NO_SCORE;
      lists[side][KING_SLOT] = s;
      continue;
    }
    int& n = counts[side * KINDS + kind];
    if (n == SLOTS) return EPDKIT_NO_SCORE;
    // Each kind owns three slots from kind x 3, so queens take 12 to 14 and the king's 15 follows.
    lists[side][kind * SLOTS + n++] = s;
  }
  if (kings[0] != 1 || kings[1] != 1) return EPDKIT_NO_SCORE;
  int id = tb_find_table_in(TB_SET_SECOND, counts);
  if (id == 0) return EPDKIT_NO_SCORE;
  int table_side = last.side, invert = 0;
  const int* first = lists[0];
  const int* second = lists[1];
  // A negative id means the table holds this material with the colours exchanged, so the side to
  // move, the lists and invert must change together.
  if (id < 0) {
    id = -id;
    table_side = 1 - last.side;
    std::swap(first, second);
    invert = 1;
  }
  TB_INDEX_FN index = tb_index_fn(id, table_side);
  if (!index) return EPDKIT_NO_SCORE;
  int ep = last.ep >= 0 && last.ep < 64 ? last.ep : TB_NO_EP;
  int s = tb_probe_in(TB_SET_SECOND, id, table_side, index(first, second, ep, invert));
  if (s == TB_NO_VALUE) return EPDKIT_NO_SCORE;
  // 32766 stays 32766, a win in one move; 32765 becomes 32764, a win in two.
  if (s > 0) return int16_t(32768 - 2 * (32767 - s));
  // -32766 becomes -32767, already mated; -32765 stays -32765, a loss in one.
  if (s < 0) return int16_t(2 * (s + 32766) - 32767);
  return 0;
}

int epdkit_table_present(int cls, int side) {
  const auto& list = classes();
  if (cls < 0 || cls >= int(list.size()) || (side != 0 && side != 1)) return 0;
  int c[2 * KINDS];
  counts_of(list[size_t(cls)].first, c);
  counts_of(list[size_t(cls)].second, c + KINDS);
  int id = tb_find_table_in(TB_SET_SECOND, c);
  return id != 0 && tb_registered_in(TB_SET_SECOND, id < 0 ? -id : id, id < 0 ? 1 - side : side);
}

void epdkit_init(const char* dir) { tb_register_set(TB_SET_SECOND, dir); }

void epdkit_release() { tb_register_set(TB_SET_SECOND, ""); }
