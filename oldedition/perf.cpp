/*
 * Measures how fast the move generators run on the current position, then shows and logs the
 * result. perf hands genall and gencap to generator_rate, which times them in long series. Both
 * append their moves at jntw, so the generator state saved at the start is put back after every
 * run.
 */
#include "perf.h"

#include <chrono>
#include <cstdio>

#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "board/board.h"
#include "board/movegen.h"

namespace {

constexpr int SERIES = 10000;      // runs of one series
constexpr long MIN_MS = 1000;      // series are repeated until they took this long

// Indexed by the side to move, like tmloc.
constexpr BITBOARD RANK_7[2] = {0x00FF000000000000ull, 0x000000000000FF00ull};

struct GEN_STATE {
  int jntw;
  BITBOARD genpn, genfr, gento;
};

GEN_STATE save_state() { return {jntw, *p_genpn, *p_genfr, *p_gento}; }
void restore(const GEN_STATE& s) {
  jntw = s.jntw;
  *p_genpn = s.genpn;
  *p_genfr = s.genfr;
  *p_gento = s.gento;
}

}  // namespace

void genall() {
  gen_moves_from(tmloc[jntm]);
  if (node->castling) {
    occupied = tmloc[0] | tmloc[1];
    gen_castling();
  }
}

void gencap() {
  gen_captures_to(tmloc[1 - jntm] | *p_eptarget);
  gen_pawn_moves(tploc[pawn_code[jntm]] & RANK_7[jntm], tploc[EMPTY]);
}

long generator_rate(void (*gen)(), int* count) {
  GEN_STATE s = save_state();
  gen();
  *count = jntw - s.jntw;
  restore(s);
  using clock = std::chrono::steady_clock;
  long runs = 0, ms = 0;
  auto start = clock::now();
  // The clock is read once per series, which keeps its cost out of the rate; on leaving, ms is at
  // least 1000, so the division cannot meet zero.
  while (ms < MIN_MS) {
    for (int i = 0; i < SERIES; i++) {
      gen();
      restore(s);
    }
    runs += SERIES;
    ms = long(std::chrono::duration_cast<std::chrono::milliseconds>(clock::now() - start).count());
  }
  // 40 moves a run and 500000 runs in 1250 ms give 16000000 per second.
  return long(double(*count) * double(runs) * 1000.0 / double(ms));
}

void perf() {
  init_db();
  int moves = 0, captures = 0;
  long all_rate = generator_rate(genall, &moves);
  long cap_rate = generator_rate(gencap, &captures);
  char text[160];
  std::snprintf(text, sizeof text, "Anz. Zuege: %d Anz. Schlagz.: %d,  genall:%7ld/sec, gencap:%7ld/sec", moves, captures,
                all_rate, cap_rate);
  display_hooks.show_message(text);
  log_printf("Performance: %s\n", text);
}
