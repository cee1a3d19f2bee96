#include "search/root_tables.h"

#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/make_move.h"
#include "board/material.h"
#include "board/search_data.h"
#include "search/learn_file.h"
#include "search/search_driver.h"
#include "search/search_limits.h"
#include "search/search_output.h"
#include "tables/bitbase_probe.h"
#include "tables/tb_probe.h"

namespace {

constexpr int DRAWN_ROOT = 64;  // up to this the filter keeps the moves that hold the root's value
constexpr int WON_ROOT = 640;   // beyond this it keeps the moves that win fastest

// The table value of the position after the root move movelist[i], for the opponent; false
// when the move is illegal (*legal false) or the tables have no value.
bool value_after(int i, int* v, bool* legal) {
  mvi[0] = i;
  *legal = update_db(&movelist[i]) != 0;
  bool found = *legal && probe_egtb(1, jntm, v);
  downdate_db(movelist[i]);
  return found;
}

void restrict_to(MOVE m) {
  if (restrict_count < LIST_SIZE) restrict_list[restrict_count++] = int(m & ~(MV_TRIED | MV_BAD));
}

// 1. A drawn or lost root: only the moves that keep the opponent's value lowest.
void keep_best_defence(int first, int end) {
  int values[LIST_SIZE];
  int valmin = ZV + 1;
  for (int i = first; i < end && i - first < LIST_SIZE; i++) {
    bool legal;
    int v = ZV + 1;
    if (!value_after(i, &v, &legal) && legal) {
      log_printf("no nEGTBScore for %s, return FALSE\n", move_str(movelist[i]));
      return;
    }
    values[i - first] = legal ? v : ZV + 1;
    if (legal && v < valmin) valmin = v;
  }
  log_printf("tb_purge_moves: valmin= %s\n", valstr(valmin));
  for (int i = first; i < end && i - first < LIST_SIZE; i++)
    if (values[i - first] == valmin) {
      restrict_to(movelist[i]);
      log_printf("tb_purge_move only %s ", move_str(movelist[i]));
      log_printf("%s\n", valstr(valmin));
    }
  if (restrict_count != 1) {
    clear_shared_table();
    tb_use = 0;
  }
}

// 2. A won root: only the moves that win fastest, and those the tables cannot score.
void keep_fastest_wins(int first, int end, int root) {
  int better = 0, unscored = 0;
  char text[VALUE_TEXT_SIZE];
  for (int i = first; i < end; i++) {
    bool legal;
    int v;
    if (value_after(i, &v, &legal)) {
      if (-v <= root) continue;
      valstr_buf(root, text);
      log_printf("tbp2: valroot= %s < -val[j %d] %s\n", text, i, valstr(-v));
      log_printf("tb_purge_move2 only %s ", move_str(movelist[i]));
      log_printf("%s\n", valstr(-v));
      better++;
    } else {
      if (!legal) continue;
      log_printf("tbp2: no nEGTBScore for %s\n", move_str(movelist[i]));
      log_printf("tb_purge_move2 only %s\n", move_str(movelist[i]));
      unscored++;
    }
    restrict_to(movelist[i]);
  }
  if (better == 0 && unscored > 0 && restrict_count > 1) {
    log_printf("promotion TBs seem to be missing, clearing hash, disabling TBs...\n");
    clear_shared_table();
    tb_use = 0;
  }
}

}  // namespace

void clear_table_counts() {
  ntb_probes = tbhits = 0;
  bb_probes = bb2_probes = bb_success = 0;
  tb_root_flag = tb_root_value = 0;
}

int root_table_value(int* value) {
  if (men_count >= 5 && node->evaluator == EV_ELEFIN) return 0;
  if (!probe_egtb_node()) return 0;
  *value = bestv[0];
  tb_root_flag = 1;
  tb_root_value = *value;
  return 1;
}

void tablebase_filter(int first, int end) {
  if (kvarmode >= 2 || restrict_count || !tb_use || men_count > tb_men) return;
  int root;
  if (!probe_egtb(0, jntm, &root)) return;
  if (root <= DRAWN_ROOT) {
    log_printf("ntb_value= %s\n", valstr(root));
    log_printf("colcmp ist %d, board.rbtm ist %d\n", jntm, board.rbtm);
    keep_best_defence(first, end);
  } else if (root > WON_ROOT) {
    keep_fastest_wins(first, end, root);
  }
}

void log_table_counts() {
  if (ntb_probes) log_printf("ntb_probes= %ld, success= %ld\n", ntb_probes, tbhits);
  if (bb_probes || bb2_probes) log_printf("bb_probes= %ld, bb2_probes= %ld, success= %ld\n", bb_probes, bb2_probes, bb_success);
}
