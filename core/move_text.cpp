/*
 * Turns a move into coordinate text, taking the file from a square's low three bits and the rank
 * from the bits above: 12 gives e2.
 */
#include "move_text.h"

void coord_text(MOVE m, char out[6]) {
  int from = move_from(m), to = move_to(m);
  out[0] = char('a' + (from & 7));
  out[1] = char('1' + (from >> 3));
  out[2] = char('a' + (to & 7));
  out[3] = char('1' + (to >> 3));
  out[4] = (m & MV_PROMO) ? "qrnb"[move_promo_index(m)] : 0;
  out[5] = 0;
}

void fprint_move(FILE* stream, MOVE m) {
  char text[6];
  coord_text(m, text);
  std::fputs(text, stream);
}
