/*
 * Walks the engine's move list depth first, making and unmaking each move on the shared search
 * board, and counts the leaves. perft_init comes first, then perft_setup loads a position for
 * perft or perft_divide. Each level appends its moves at jntw, deeper levels append behind them,
 * and jntw is set back before returning. Generated moves may be illegal; the result of update_db
 * decides.
 */
#include "perft_count.h"

#include <algorithm>
#include <vector>

#include "base/game_record.h"
#include "base/log_streams.h"
#include "board/board.h"
#include "board/board_check.h"
#include "board/engine_tables.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/search_data.h"
#include "notation/fen.h"
#include "setup/engine_setup.h"

namespace {

void gen_all() {
  occupied = tmloc[0] | tmloc[1];
  gen_moves_from(tmloc[jntm]);
  if (node->castling) gen_castling();
}

bool in_check() { return attack_map[kingsq[jntm]] & tmloc[1 - jntm]; }

// The legal moves among list entries first .. last - 1, as sorted words without marks.
std::vector<MOVE> legal_part(int first, int last) {
  std::vector<MOVE> out;
  for (int i = first; i < last; i++) {
    MOVE m = movelist[i];
    // The make works on the copy m, so the list entry stays as generated. The unmake below follows
    // an illegal make too.
    if (update_db(&m)) out.push_back(movelist[i] & ~(MV_RIGHTS | MV_CHECK | MV_BAD | MV_TRIED));
    downdate_db(m);
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The evasions are appended behind the moves already listed and dropped again by resetting jntw;
// the caller's generation sets are saved around this.
std::string compare_evasions(int first, int last) {
  std::vector<MOVE> all = legal_part(first, last);
  BITBOARD pn = *p_genpn, fr = *p_genfr, to = *p_gento;
  reset_generation_sets();
  int start = jntw;
  gen_evasions();
  std::vector<MOVE> ev = legal_part(start, jntw);
  jntw = start;
  *p_genpn = pn, *p_genfr = fr, *p_gento = to;
  return ev == all ? "" : "evasions differ from the legal moves";
}

void count(int depth, PERFT_COUNTS& c, const PERFT_CHECKS& checks, std::string& failure) {
  int first = jntw;
  gen_all();
  int last = jntw;
  if (checks.evasions && failure.empty() && in_check()) failure = compare_evasions(first, last);
  for (int i = first; i < last && failure.empty(); i++) {
    mvi[jntk] = i;
    int ok = update_db(&movelist[i]);
    // Copied after the make, since update_db gets a pointer to the entry and may change it; the
    // counters and the unmake use this value.
    MOVE m = movelist[i];
    if (checks.board) failure = search_board_difference(ok != 0);  // an illegal make leaves xray_mask
    if (ok && failure.empty()) {
      if (depth <= 1) {
        c.nodes++;
        if (m & MV_CAPTURE) c.captures++;
        if ((m & (MV_CAPTURE | MV_SPECIAL | MV_PROMO)) == (MV_CAPTURE | MV_SPECIAL)) c.en_passant++;
        if ((m & (MV_CASTLE | MV_PROMO)) == MV_CASTLE) c.castles++;
        if (m & MV_PROMO) c.promotions++;
        if (m & MV_CHECK) c.checks++;
      } else {
        count(depth - 1, c, checks, failure);
      }
    }
    // Runs after a failed check as well, so the board is unwound on the way out.
    downdate_db(m);
    if (checks.board && failure.empty()) failure = search_board_difference();
  }
  jntw = first;
}

}  // namespace

void perft_init() {
  static bool done;
  if (done) return;
  done = true;
  if (!logfile) logfile = std::fopen("/dev/null", "w");
  init_bitset();
  init_hashmuster();
}

bool perft_setup(const char* fen, std::string& error) {
  char err[128];
  if (read_fen(fen, &board, err, sizeof err) != 0) {
    error = err;
    return false;
  }
  zugnr = 0;
  iteration = 0;
  init_db();
  return true;
}

PERFT_COUNTS perft(int depth, const PERFT_CHECKS& checks, std::string& failure) {
  PERFT_COUNTS c;
  failure.clear();
  if (depth <= 0) {
    c.nodes = 1;
    return c;
  }
  count(depth, c, checks, failure);
  return c;
}

int perft_divide(int depth, PERFT_DIVIDE* out, int max) {
  int first = jntw;
  gen_all();
  int last = jntw, n = 0;
  std::string failure;
  for (int i = first; i < last && n < max; i++) {
    mvi[jntk] = i;
    int ok = update_db(&movelist[i]);
    MOVE m = movelist[i];
    if (ok) {
      PERFT_COUNTS c;
      // count treats depth 0 like depth 1 and would add the replies: at depth 1 the start
      // position's moves would show 20 each instead of 1.
      if (depth <= 1) c.nodes = 1;
      else count(depth - 1, c, PERFT_CHECKS{}, failure);
      out[n++] = {m, c.nodes};
    }
    downdate_db(m);
  }
  jntw = first;
  return n;
}
