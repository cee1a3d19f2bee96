/*
 * Rebuilds the piece sets, material, key, signature and attack map from mailbox alone and compares
 * them with the incrementally kept ones. It changes nothing on the board and returns the name of
 * the first mismatch, so a fault in mailbox itself shows up only as a disagreement with the rest.
 * Castling rights, en passant and the generation sets are not compared.
 */
#include "board/board_check.h"

#include <cstdio>
#include <cstdlib>

#include "board/board.h"
#include "board/material.h"

std::string search_board_difference(bool with_xray) {
  char buf[160];
  BITBOARD loc[13] = {};
  BITBOARD side[2] = {};
  int sum = 0, balance = 0, men = 0;
  uint32_t lo = 0, hi = 0;
  MATBALKEY matbal = 0;
  for (int s = 0; s < 64; s++) {
    PIECE c = mailbox[s];
    // Tested before anything else, since c indexes tables of 13 entries.
    if (c > BKING) return "bad piece code";
    loc[c] |= sq_bit(s);
    if (!c) continue;
    side[colour_of[c]] |= sq_bit(s);
    sum += std::abs(piece_value[c]);
    balance += piece_value[c];
    men++;
    matbal += matbal_increment[c];
    lo ^= hashmuster[c][s].lo;
    hi ^= hashmuster[c][s].hi;
  }
  for (int c = 0; c < 13; c++)
    if (loc[c] != tploc[c]) return std::snprintf(buf, sizeof buf, "tploc[%d]", c), buf;
  for (int c = 0; c < 2; c++)
    if (side[c] != tmloc[c]) return std::snprintf(buf, sizeof buf, "tmloc[%d]", c), buf;
  // The same ray walk as in add_attacks, but into a local map, so a missed block_rays or open_rays
  // shows up as a differing square.
  BITBOARD att[64] = {};
  for (int s = 0; s < 64; s++) {
    if (!mailbox[s]) continue;
    const RAY_STEP* r = ray_of[mailbox[s]][s];
    for (int u = r[s].next_if_empty; u != s; u = is_occupied(u) ? r[u].next_ray : r[u].next_if_empty)
      att[u] |= sq_bit(s);
  }
  for (int t = 0; t < 64; t++)
    if (att[t] != attack_map[t]) return std::snprintf(buf, sizeof buf, "attack_map[%d]", t), buf;
  if (sum != mat_sum) return "mat_sum";
  // The older edition's bishop term lives in mat_balance alone.
  if (balance + promo_bishop_balance != mat_balance) return "mat_balance";
  if (men != men_count) return "men_count";
  if (matbal != node->matbal) return "MATBALKEY";
  if (lo != node->key_lo || hi != node->key_hi) return "key";
  // A side without a king is skipped. With two kings the set can't equal a single square, so that
  // is reported too.
  for (int c = 0; c < 2; c++)
    if (tploc[c == 0 ? WKING : BKING] && sq_bit(kingsq[c]) != tploc[c == 0 ? WKING : BKING]) return "kingsq";
  // put_piece and remove_piece do not refresh xray_mask, so a caller can leave this test out.
  if (with_xray && xray_mask != ~(tploc[WPAWN] | tploc[BPAWN] | tploc[WKING] | tploc[BKING])) return "xray_mask";
  return "";
}
