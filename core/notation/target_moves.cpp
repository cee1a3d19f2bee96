/*
 * Collects target moves in a fixed array. Each text is cut to one move, normalised and looked up
 * by san_to_intern, so the game position must be set first. One avoid flag serves all targets, and
 * the last stored move decides it.
 */
#include "notation/target_moves.h"

#include <cstring>

#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "notation/notation_san.h"

MOVE target_moves[MAX_TARGET_MOVES];
int seeked_movcnt;
int target_avoid;

void add_target_move(const char* text, int avoid) {
  log_printf("seeked_movcnt= %d, line= <%s>, avoid= %d\n", seeked_movcnt, text, avoid);
  if (seeked_movcnt >= MAX_TARGET_MOVES) {
    display_hooks.show_message("zu viele Zielzuege!");
    log_printf("zu viele Zielzuege!\n");
    return;
  }
  while (*text == ' ') text++;
  char move[16];
  int n = 0;
  for (; text[n] && text[n] != ';' && text[n] != ' ' && n < int(sizeof move) - 1; n++) move[n] = text[n];
  move[n] = 0;
  // Check marks and annotations are matched loosely; castling may be spelt with zeros.
  while (n > 0 && std::strchr("+#!?", move[n - 1])) move[--n] = 0;
  norm_castling(move);
  MOVE m = 0;
  if (n > 0) san_to_intern(move, &m);
  if (!m) {
    log_printf("Zielzug <%s> nicht erkannt\n", move);
    return;
  }
  target_moves[seeked_movcnt] = m;
  seeked_movcnt++;
  target_avoid = avoid;
}
