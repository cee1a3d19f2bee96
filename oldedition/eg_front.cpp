#include "eg_front.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/run_flags.h"
#include "base/time_utils.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "clock/time_control.h"
#include "eg_root.h"
#include "eg_scores.h"
#include "eg_state.h"
#include "eg_tables.h"
#include "game/engine_move.h"
#include "input/line_input.h"
#include "input/move_entry.h"
#include "search/search_driver.h"
#include "search/search_output.h"
#include "search/search_vars.h"
#include "shared/run_mode.h"
#include "tables/tb_probe.h"

int8_t eg_order[EG_MAX_MOVES];
const EG_VALUE* eg_sortvals;

namespace {

constexpr int LOW_CLOCK_CS = 500;  // ICS: below this the database step does not run

// King and queen against king, knight and pawn, the pawn on its own 6th or 7th rank.
bool queen_against_advanced_pawn() {
  int count[13] = {};
  int pawn_rank = -1;
  for (int s = 0; s < 64; s++) {
    if (board.sq[s] < 13) count[board.sq[s]]++;
    if (board.sq[s] == WPAWN || board.sq[s] == BPAWN) pawn_rank = rank_of_sq(s);
  }
  auto only = [&](std::initializer_list<int> codes) {
    int total = 0;
    for (int c : codes) {
      if (count[c] != 1) return false;
      total++;
    }
    return total + 2 == men_on_board();
  };
  if (only({WQUEEN, BKNIGHT, BPAWN}) && (pawn_rank == 2 || pawn_rank == 1)) return true;
  return only({BQUEEN, WKNIGHT, WPAWN}) && (pawn_rank == 5 || pawn_rank == 6);
}

// A database value's score for the side to move: a mate or a win in n, or, with reply values,
// the longest defence against them.
VALUE database_score(bool mate, int n, bool defending) {
  n = std::clamp(n, 1, 63);
  if (defending) return mate ? old_mated_in(n) : -old_win_in(n);
  return mate ? old_mate_in(n) : old_win_in(n);
}

}  // namespace

int egsort_cmp_up(const void* a, const void* b) {
  return eg_sortvals[*static_cast<const int8_t*>(a)] - eg_sortvals[*static_cast<const int8_t*>(b)];
}

int egsort_cmp_down(const void* a, const void* b) {
  return eg_sortvals[*static_cast<const int8_t*>(b)] - eg_sortvals[*static_cast<const int8_t*>(a)];
}

const EG_VALUE* egsort(int* count) {
  eg_rootmoves(egdb_path, board.sq, board.rbtm, count);
  if (egbestmv == 0) {
    log_printf("egbestmv ist 0\n");
    return nullptr;
  }
  int n = *count;
  for (int i = 0; i < n; i++) eg_order[i] = int8_t(i);
  // Equal values keep the generation order.
  auto by = [](int (*cmp)(const void*, const void*)) {
    return [cmp](int8_t a, int8_t b) { return cmp(&a, &b) < 0; };
  };
  eg_sortvals = eg_rootval;
  std::stable_sort(eg_order, eg_order + n, by(egsort_cmp_up));
  if (n > 0 && eg_rootval[eg_order[0]] > EG_TABLE_LIMIT) {
    eg_sortvals = eg_replyval;
    std::stable_sort(eg_order, eg_order + n, by(egsort_cmp_down));
  }
  if (swre && n > 0 && eg_sortvals[eg_order[0]] == eg_sortvals[eg_order[n - 1]]) {
    const char* text = "alles gleich, selbst rechnen...";
    log_printf("egsort: %s\n", text);
    display_hooks.show_message(text);
    return nullptr;
  }
  return eg_sortvals;
}

int egvalstr(EG_VALUE v, char* out) {
  if (v >= EG_TABLE_LIMIT) {
    std::strcpy(out, " = ");
    return 0;
  }
  char mark = 'M';
  if (v >= EG_PAWN_OFFSET) {
    mark = '*';
    v -= EG_PAWN_OFFSET;
  }
  if (v != 0) {
    if (v < 50) {
      v -= 10;
    } else {
      mark = '*';
      v -= 50;
    }
  }
  std::snprintf(out, EG_VALTEXT_SIZE, "%c%2d", mark, v + 1);
  return 1;
}

int get_egmove(EG_MOVE dbmove, MOVE* move) {
  MOVE m = MOVE(eg_square(eg_to(dbmove))) << 24 | MOVE(eg_square(eg_from(dbmove))) << 16;
  switch (eg_kind(dbmove)) {
    case EG_PROMO_N: m |= 0x60; break;
    case EG_PROMO_B: m |= 0x70; break;
    case EG_PROMO_R: m |= 0x50; break;
    case EG_PROMO_Q: m |= 0x40; break;
    default: break;
  }
  int ok = find_legal_move(&m);
  if (!ok) {
    display_hooks.show_message("illegaler EndspielZug!");
    log_printf("illegaler Endspielzug %#x %s\nZugliste:\n", unsigned(dbmove), move_str(m));
    for (int i = 1; i < zugliste_len; i++) log_printf("%2d: %s\n", i, move_str(zugliste[i]));
  }
  log_printf("get_egmove: %s pmove->misc= %#x\n", move_str(m), unsigned(m & 0xffff));
  *move = m;
  return ok;
}

int at_most_five_men() { return men_on_board() <= 5; }

void io_egdb() {
  if (!egdb) {
    display_hooks.clear_egdb();
    return;
  }
  char typed[1024] = "";
  ICS_input("Gib Pfad zu Database: ", "%s", typed, sizeof typed);
  if (!eg_dir_with_slash(typed, egdb_path)) {
    egdb_path[0] = 0;
    egdb = 0;
    display_hooks.show_message("Pfad der Endspiel-Datenbank zu lang!");
    return;
  }
  if (!swre && at_most_five_men()) display_hooks.show_egdb();
}

int egdb_step_possible() { return egdb && !(protocol_mode && own_clock_cs < LOW_CLOCK_CS); }

int egdb_step(MOVE* move, VALUE* score) {
  // 3. When the step runs.
  if (!egdb_step_possible() || men_on_board() > 5 || queen_against_advanced_pawn()) return EGDB_SKIPPED;
  // 4. The root moves by value; the thinking line counts its time from here.
  search_start_cs = get_centisecs();
  display_hooks.show_best_move();
  display_hooks.show_pv(nullptr, 0);
  int count = 0;
  const EG_VALUE* vals = egsort(&count);
  if (!vals || egbestmv == 0) return EGDB_SEARCH;
  // 5. The database's move; a move the game does not confirm is not played.
  MOVE m;
  if (!get_egmove(egbestmv, &m)) return EGDB_SEARCH;
  EG_VALUE best = vals[eg_order[0]];
  // 6. A known win (or, with reply values, the longest defence): played at once.
  if (best < EG_TABLE_LIMIT) {
    char t[EG_VALTEXT_SIZE];
    egvalstr(best, t);
    bool mate = t[0] == 'M';
    char text[64];
    std::snprintf(text, sizeof text, "%s in %s Zuegen", mate ? "Matt" : "Gewinn", t + 1);
    *move = m;
    *score = database_score(mate, std::atoi(t + 1), vals == eg_replyval);
    PV[0][0] = m;
    PV_len[0] = 1;
    bestv[0] = *score;
    tb_root_flag = 0;
    // The best-move row shows the move played with its value, in the full window.
    movelist[1] = bstmv[0] = m;
    alpha[0] = -ZV;
    beta[0] = ZV;
    display_hooks.show_best_move();
    if (protocol_mode && post) {
      init_db();
      xboard_post();
    }
    display_hooks.show_message(text);
    return EGDB_PLAY;
  }
  // 7. No move has a value: search only the moves that keep the best reply value (or mate),
  // without tablebases and bitbases.
  restrict_count = 0;
  for (int i = 0; i < count && (vals[eg_order[i]] == best || vals[eg_order[i]] == 0); i++) {
    MOVE only;
    if (!get_egmove(mv1[eg_order[i]], &only) || restrict_count >= LIST_SIZE) continue;
    restrict_list[restrict_count++] = int(only);
    log_printf("eg_purge_move only %s\n", move_str(only));
  }
  tb_use = tb_kit_use = 0;
  bb5_ok = bbp_ok = 0;
  bbsearch = bbsearch0 = bbsearch1 = bbpsearch = bbpsearch0 = bbpsearch1 = 0;
  return EGDB_SEARCH_ONLY;
}
