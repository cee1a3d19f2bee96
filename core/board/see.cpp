/*
 * Plays out the captures on one square without touching the board, keeping the mover's running
 * balance in g, then works backwards so that either side may stop.
 */
#include "board/see.h"

#include "board/board.h"

int see(int white_to_move, int from, int to) {
  int gain = see_value[mailbox[to]];
  int mover = white_to_move ? WHITE : BLACK;
  int side = 1 - mover;
  if (!(attack_map[to] & tmloc[side])) return gain;
  // A slider lined up behind the mover joins in once that man leaves.
  BITBOARD attackers = (attack_map[to] & ~sq_bit(from)) | (xray_mask & attack_map[from] & beyond(to, from));
  int g[34];
  g[0] = gain;
  int victim = see_value[mailbox[from]];
  int sign = -1;
  int i = 1;
  while (attackers && i < 33) {
    int a = -1;
    for (int c = pawn_code[side], last = c + 5; c <= last; c++)
      if (BITBOARD b = attackers & tploc[c]) {
        a = lowest_square(b);
        break;
      }
    if (a < 0) break;
    g[i] = g[i - 1] + sign * victim;
    if (i == 2 && g[2] < 0 && g[1] < 0) return g[2];
    attackers = (attackers & ~sq_bit(a)) | (xray_mask & attack_map[a] & beyond(to, a));
    victim = see_value[mailbox[a]];
    sign = -sign;
    side = 1 - side;
    i++;
  }
  // Even k is the mover's choice, odd k the opponent's: g = {100, -400} gives -400, as the
  // opponent recaptures.
  for (int k = i - 1; k >= 1; k--) {
    if (k % 2 == 0) g[k - 1] = g[k - 1] > g[k] ? g[k - 1] : g[k];
    else g[k - 1] = g[k - 1] < g[k] ? g[k - 1] : g[k];
  }
  return g[0];
}
