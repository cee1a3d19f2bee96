/*
 * Switches the search between normal play and looking for a mate, by changing the depth limits and
 * the evaluator together with the flag mate_search.
 */
#include "clock/mate_search.h"

#include <cstdint>

#include "base/log_streams.h"
#include "board/material.h"
#include "board/search_data.h"
#include "clock/level_table.h"
#include "clock/time_control.h"
#include "input/line_input.h"
#include "search/search_limits.h"

namespace {

constexpr int64_t MATE_NODE_LIMIT = 134217727;  // 2^27 - 1
constexpr int MATE_MOVES_LIMIT = 24;

}  // namespace

void begin_mate_search(int moves) {
  level = 0;
  abstimlimit = 0;
  // Two plies per move: a mate in 3 searches 6 plies deep. maxply and max_it are kept equal here
  // and in the other functions.
  maxply = max_it = 2 * moves;
  set_default_evaluator(EV_EVAL_ZERO);
  mate_search = 1;
  log_printf("Mattsuche in %d Zuegen ein\n", moves);
}

void end_mate_search() {
  mate_search = 0;
  set_default_evaluator(EV_EVALU8);
  maxply = max_it = MAX_PLY;
}

void mate_search_step(int plies) {
  if (!mate_search) return;
  // plies may be negative. The result is held in 1..MAX_PLY, so playing on past the announced mate
  // still leaves a search of one ply.
  maxply += plies;
  if (maxply < 1) maxply = 1;
  if (maxply > MAX_PLY) maxply = MAX_PLY;
  max_it = maxply;
}

void io_ms() {
  node_minimum = MATE_NODE_LIMIT;
  int n;
  do ICS_input("in wievielen Zuegen (0=aus): ", "%d", &n, sizeof n);
  while (n > MATE_MOVES_LIMIT);
  if (n > 0) {
    fixed_time = 0;
    begin_mate_search(n);
  } else if (mate_search) {
    end_mate_search();
    node_minimum = 1024;
  }
}
