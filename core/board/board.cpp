/*
 * Holds the search board and the primitives that change it piecemeal. init_db builds everything
 * from the game position board; after that the same facts live side by side in mailbox, the piece
 * sets, the attack map and the material sums, and each helper updates just some of them. A caller
 * changing a square therefore has to combine helpers: put_piece sets no attacks, remove_piece
 * leaves material alone, and neither adjusts sliders whose rays cross the square. Per-ply data is
 * reached through node and the p_ pointers, which init_db sets back to the root.
 */
#include "board/board.h"

#include <cstdlib>
#include <cstring>

#include "base/game_record.h"
#include "board/material.h"
#include "board/search_data.h"

PIECE mailbox[64];
BITBOARD tploc[13];
BITBOARD tmloc[2];
BITBOARD attack_map[64];
int kingsq[2];
BITBOARD xray_mask;
BITBOARD occupied;
int mat_sum;
int mat_balance;
int men_count;
int root_balance;
NODE_REC node_stack[PLY_SLOTS];
NODE_REC* node = node_stack;
int jntk;
int jntm;

BITBOARD genpn_stack[PLY_SLOTS], genfr_stack[PLY_SLOTS], gento_stack[PLY_SLOTS], eptarget_stack[PLY_SLOTS];
BITBOARD* p_genpn = genpn_stack;
BITBOARD* p_genfr = genfr_stack;
BITBOARD* p_gento = gento_stack;
BITBOARD* p_eptarget = eptarget_stack;
int epsq[PLY_SLOTS];

MOVE_LIST_BLOCK move_list_block;
int mvvalue[MOVELIST_SIZE];
int mvorder[MOVELIST_SIZE];
int jntw;
int lndx[PLY_SLOTS + 1];
long nodes;

// The ray table chains all target squares of a man into one walk. An empty square leads to the
// next one on the ray, an occupied one is still marked as attacked and then skips to the next ray;
// arriving back at s ends the walk. The other men must already be in mailbox, or rays run through
// them.
void add_attacks(SQUARE s) {
  const RAY_STEP* r = ray_of[mailbox[s]][s];
  BITBOARD b = sq_bit(s);
  for (int t = r[s].next_if_empty; t != s; t = is_occupied(t) ? r[t].next_ray : r[t].next_if_empty)
    attack_map[t] |= b;
}

void set_xray_mask() {
  xray_mask = ~(tploc[WPAWN] | tploc[BPAWN] | tploc[WKING] | tploc[BKING]);
}

void add_material(PIECE c) {
  mat_sum += std::abs(piece_value[c]);
  mat_balance += piece_value[c];
  node->matbal += matbal_increment[c];
  men_count++;
}

// Takes off what a promotion added, the difference between the piece and its pawn. By the
// piece_info values a White queen gives 768 - 64 = 704 off both sums; a Black one gives -704, so
// mat_balance rises by 704. The signature and men_count are not touched.
void sub_promo_material(PIECE c) {
  int d = piece_value[c] - piece_value[pawn_code[colour_of[c]]];
  mat_sum -= std::abs(d);
  mat_balance -= d;
}

void put_piece(SQUARE s, PIECE c) {
  BITBOARD b = sq_bit(s);
  mailbox[s] = c;
  tploc[c] |= b;
  tploc[EMPTY] &= ~b;
  tmloc[colour_of[c]] |= b;
}

// The attacks are cleared first, over the same walk that set them, so the blockers must stand as
// they did then. The colour is read from mailbox[s], which is why that square is emptied last.
void remove_piece(SQUARE s, PIECE c) {
  const RAY_STEP* r = ray_of[c][s];
  BITBOARD b = sq_bit(s);
  for (int t = r[s].next_if_empty; t != s; t = is_occupied(t) ? r[t].next_ray : r[t].next_if_empty)
    attack_map[t] &= ~b;
  tploc[c] &= ~b;
  tmloc[colour_of[mailbox[s]]] &= ~b;
  tploc[EMPTY] |= b;
  mailbox[s] = EMPTY;
}

// For a man arriving on s: each slider attacking s loses the squares behind it, up to and
// including the next man on that ray. The slider still attacks s itself, so attack_map[s] stays as
// it is.
void block_rays(SQUARE s) {
  for (BITBOARD from = attack_map[s]; from;) {
    int p = pop_lowest(from);
    PIECE c = mailbox[p];
    if (!is_slider[c]) continue;
    const RAY_STEP* r = ray_of[c][p];
    BITBOARD b = ~sq_bit(p);
    for (int t = r[s].next_if_empty, end = r[s].next_ray; t != end; t = r[t].next_if_empty) {
      attack_map[t] &= b;
      if (is_occupied(t)) break;
    }
  }
}

// The reverse of block_rays, for a square that has become empty: sliders reaching s gain the
// squares behind it, including the first man met.
void open_rays(SQUARE s) {
  for (BITBOARD from = attack_map[s]; from;) {
    int p = pop_lowest(from);
    PIECE c = mailbox[p];
    if (!is_slider[c]) continue;
    const RAY_STEP* r = ray_of[c][p];
    BITBOARD b = sq_bit(p);
    for (int t = r[s].next_if_empty, end = r[s].next_ray; t != end; t = r[t].next_if_empty) {
      attack_map[t] |= b;
      if (is_occupied(t)) break;
    }
  }
}

void reset_generation_sets() {
  *p_genpn = tploc[pawn_code[jntm]];
  *p_gento = ~tmloc[jntm];
  *p_genfr = tmloc[jntm] & ~*p_genpn;
}

// All men are placed before any attacks are added, because the ray walks stop at occupied squares.
// Index 0 of the move list is left free, so the root's moves start at 1.
void init_db() {
  // 1. The root node.
  node = node_stack;
  node->depth = int8_t(iteration & 0xff);
  jntm = board.rbtm;
  jntw = 1;
  lndx[0] = 1;
  jntk = 0;
  nodes = 0;
  srchm[0] = 0;
  // 2. Empty board.
  p_genpn = genpn_stack;
  p_genfr = genfr_stack;
  p_gento = gento_stack;
  p_eptarget = eptarget_stack;
  std::memset(attack_map, 0, sizeof attack_map);
  std::memset(mailbox, 0, sizeof mailbox);
  std::memset(tploc, 0, sizeof tploc);
  tmloc[0] = tmloc[1] = 0;
  mat_sum = mat_balance = men_count = 0;
  promo_bishop_balance = 0;
  node->matbal = 0;
  // 3. The men; a kind whose signature field is full is not counted again.
  for (int s = 0; s < 64; s++) {
    PIECE c = board.sq[s];
    if (c == EMPTY || c > BKING) {
      tploc[EMPTY] |= sq_bit(s);
      continue;
    }
    put_piece(s, c);
    // A White knight adds 0x80 to the field 0x380, which is full at seven; an eighth would carry
    // into the bishops' field at 0x400. Such a man stands on the board but is missing from the
    // material sums and men_count.
    if (matbal_field[c] && (node->matbal & matbal_field[c]) == matbal_field[c]) continue;
    add_material(c);
  }
  // 4. Evaluator and material value.
  calc_matbal();
  // 5. Attacks.
  for (int s = 0; s < 64; s++)
    if (is_occupied(s)) add_attacks(s);
  // 6. Castling and en passant.
  node->castling = board.castling;
  *p_eptarget = 0;
  // Here 0 means no target, which works because a1 can never be one; BOARD uses NO_EP instead.
  epsq[0] = 0;
  if (board.ep != NO_EP && board.ep < 64) {
    *p_eptarget = sq_bit(board.ep);
    epsq[0] = board.ep;
  }
  // 7. Generation sets.
  reset_generation_sets();
  // 8. Key.
  node->key_lo = node->key_hi = 0;
  // The key covers men and squares only. Side to move, castling rights and the en-passant square
  // are not in it, so whoever compares positions must compare those separately.
  for (int s = 0; s < 64; s++)
    if (is_occupied(s)) {
      node->key_lo ^= hashmuster[mailbox[s]][s].lo;
      node->key_hi ^= hashmuster[mailbox[s]][s].hi;
    }
  // 9. Kings.
  if (tploc[WKING]) kingsq[0] = lowest_square(tploc[WKING]);
  if (tploc[BKING]) kingsq[1] = lowest_square(tploc[BKING]);
  // 10.
  set_xray_mask();
  root_balance = mat_balance;
}
