/*
 * Builds pipe messages and decodes their integers. pipe_begin must come first, as it resets the
 * length at which the put functions append. Integers are split and joined by shifts, so the format
 * does not depend on the machine's byte order.
 */
#include "base/pipe_command.h"

#include <cstring>

#include "base/types.h"

void pipe_begin(PIPE_MESSAGE* m, const char* word) {
  m->len = 0;
  if (!word) return;
  std::memcpy(m->bytes, word, 4);
  m->len = 4;
}

void pipe_put_int(PIPE_MESSAGE* m, int32_t v) {
  if (m->len + 4 > PIPE_MESSAGE_SIZE) return;
  uint32_t u = uint32_t(v);
  for (int k = 0; k < 4; k++) m->bytes[m->len++] = (unsigned char)(u >> (8 * k));
}

bool pipe_put_text(PIPE_MESSAGE* m, const char* text) {
  int n = int(std::strlen(text)) + 1;
  // Length and text are checked together, so a length never goes in without its text. "e2e4" needs
  // 4 + 5 bytes, counting the NUL.
  if (m->len + 4 + n > PIPE_MESSAGE_SIZE) return false;
  pipe_put_int(m, n);
  std::memcpy(m->bytes + m->len, text, size_t(n));
  m->len += n;
  return true;
}

int32_t pipe_get_int(const unsigned char* p) {
  return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void pipe_move_text(uint32_t move, char out[PIPE_MOVE_MAX]) {
  int from = move_from(move) & 63, to = move_to(move) & 63;
  out[0] = char('a' + (from & 7));
  out[1] = char('1' + (from >> 3));
  out[2] = char('a' + (to & 7));
  out[3] = char('1' + (to >> 3));
  int n = 4;
  if (move & MV_PROMO) out[n++] = promo_letters[move_promo_index(move)];
  out[n] = 0;
}
