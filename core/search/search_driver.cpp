#include "search/search_driver.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/run_flags.h"
#include "base/test_switches.h"
#include "base/time_utils.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "board/make_move.h"
#include "board/material.h"
#include "board/movegen.h"
#include "board/search_data.h"
#include "eval/evaluate.h"
#include "eval/evaluator_call.h"
#include "eval/pawn_hash.h"
#include "notation/target_moves.h"
#include "search/diag_section.h"
#include "search/hash_table.h"
#include "search/move_picker.h"
#include "search/pv_refresh.h"
#include "search/root_tables.h"
#include "search/search_resume.h"
#include "search/search_limits.h"
#include "search/search_output.h"
#include "search/search_root.h"
#include "search/search_vars.h"
#include "search/tree_search.h"

// The restriction and avoid lists hold for one search; build_root_list applies them and then
// empties them.
int restrict_list[LIST_SIZE];
int restrict_count;
int avoid_list[LIST_SIZE];
int avoid_count;
int mvtot;
// Root moves not yet seen to lose; with one or none left the search may stop early.
int nonlosing;
int displayed_depth;
int smooth_value;
int fail_high_flag, fail_low_flag, easy_move;
int new_best_in_iteration;
int last_iteration_value;
long last_rate = 500;
long average_rate;
int search_start;
uint32_t search_start_cs;
int fresh_search = 1;

namespace {

int drop_unit = 15;
int gate;                 // iteration up to which time changes are frozen
MOVE fail_high_move;
int first_raise = 2;      // first position raise_root_move may use
int saved_alpha, saved_beta;

// The root loop as a state machine: a poll may end the search in any state, and a resumed
// search goes on in the state it was interrupted in.
enum ROOT_STEP {
  ITERATION_START,  // the stop tests and the root ply of an iteration
  ROOT_SELECT,      // the next root move, and the poll before it
  ROOT_WINDOW,      // the window of the root move
  ROOT_MAKE,        // the root move is made
  ROOT_TREE,        // the tree below it, and its re-searches
  ROOT_DONE,        // its record, the time, the best move, the fail highs
  ITERATION_END,    // fail low, time rules, the next window
  SEARCH_END,       // the result
  SEARCH_ABORTED    // no move
};

struct ROOT_LOOP {
  ROOT_STEP step = ITERATION_START;
  ROOT_STEP interrupted = SEARCH_ABORTED;  // where a poll's abort left the loop
  int idx = 0;                 // list position of the root move being searched
  int pv_lo = 0, pv_hi = 0;    // its window with several variations
  uint32_t nodes_before = 0;   // the node count when its search began
  int value = 0;               // its value
  bool again = false;          // it is searched again on the window already set
  int fail_highs = 0;          // fail highs in this iteration
  int solved_iterations = 0;   // iterations in a row that ended with the test solution best
  int saved_maxply = MAX_PLY;
  bool resumed = false;        // the search goes on from an interrupted one
};
ROOT_LOOP root;
long oldnodes;   // the node count at the last resumption
int oldnodes2;   // resumptions in a row without progress

void report_rank(int pos, bool print = false);

inline int max2(int a, int b) { return a > b ? a : b; }
inline int min2(int a, int b) { return a < b ? a : b; }
// The lowest root value a mate search looks for: a mate at its last ply.
inline int mate_search_alpha() { return -mated_at_ply(maxply) - 2; }

// The best root move changed: when and in which iteration; switch z shows the time.
void note_best_found() {
  best_found_time = int(std::time(nullptr));
  best_found_iteration = iteration;
  if (swz && smp_index == 0) display_hooks.show_bestmove_time(best_found_time - search_start);
}

// The best root move solves the test position: a move to find, or none of the moves to avoid.
bool solution_is_best() {
  // With target_avoid set a match with one target fails the test, so the best move must differ
  // from them all.
  if (seeked_movcnt <= 0 || PV_len[0] <= 0) return false;
  MOVE best = PV[0][0];
  for (int i = 0; i < seeked_movcnt && i < MAX_TARGET_MOVES; i++)
    if (movcmp(&best, &target_moves[i]) == 0) return !target_avoid;
  return target_avoid != 0;
}

// The root's value before the search: the evaluator of the root node.
int root_static_value() {
  // The move before the root is entry 0, so mvi[-1] has to point there; mvvalue[0] is put back
  // after the evaluator has run.
  mvi[-1] = 0;
  int saved = mvvalue[0];
  int v = run_evaluator();
  mvvalue[0] = saved;
  return v;
}

// Compares the low nine bits and bits 16 to 31, where the squares are; differences in bits 9 to 15
// are ignored.
bool in_list(const int* list, int count, MOVE m) {
  for (int i = 0; i < count; i++)
    if (((MOVE(list[i]) ^ m) & 0xffff01ffu) == 0) return true;
  return false;
}

// The time is up by the iteration rule.
bool time_is_up() {
  if (!time_control_on) return false;
  // No new iteration starts after about half the allotted time: with 60 allotted the limit is 30,
  // and an extratime of 60 moves it to 45.
  return 4 * elapsed_time() >= 2 * allotted_time + extratime;
}

bool clock_runs() { return time_control_on && !fixed_time; }

// Moves an entry forward and shifts those between back by one: from 5 to 2, the old 2, 3, 4 become
// 3, 4, 5. The four arrays share one index and must shift together.
void move_root_entry(int from, int to) {
  MOVE m = movelist[from];
  int v = mvvalue[from], o = mvorder[from];
  ROOT_RECORD r = root_records[from];
  for (int k = from; k > to; k--) {
    movelist[k] = movelist[k - 1];
    mvvalue[k] = mvvalue[k - 1];
    mvorder[k] = mvorder[k - 1];
    root_records[k] = root_records[k - 1];
  }
  movelist[to] = m;
  mvvalue[to] = v;
  mvorder[to] = o;
  root_records[to] = r;
}

// Builds, scores, filters and orders the root moves; false when there is none.
bool build_root_list() {
  occupied = tmloc[0] | tmloc[1];
  gen_moves_from(tmloc[jntm]);
  if (node->castling) gen_castling();
  int end = jntw;
  // Must come before the restriction test, because it fills restrict_list.
  tablebase_filter(1, end);
  for (int i = 1; i < end; i++) {
    MOVE m = movelist[i];
    // MV_BAD only marks a move for removal; the entries stay in place until the list is closed up.
    // An empty restriction list restricts nothing.
    if ((restrict_count && !in_list(restrict_list, restrict_count, m)) || in_list(avoid_list, avoid_count, m))
      movelist[i] |= MV_BAD;
  }
  mvtot = 0;
  for (int i = 1; i < end; i++) {
    if (movelist[i] & MV_BAD) continue;
    mvi[0] = i;
    if (!update_db(&movelist[i])) {
      downdate_db(movelist[i]);
      movelist[i] |= MV_BAD;
      continue;
    }
    mvtot++;
    int v;
    // The ordering value comes from the first source that has one: the hash table, the tablebases
    // or the evaluator. It belongs to the position after the move, so it is the opponent's view.
    if (hash_on && get_hash_value(&v)) {
      mvvalue[i] = v;
    } else if (probe_egtb_node()) {
      mvvalue[i] = bestv[1];
    } else {
      run_evaluator();
    }
    downdate_db(movelist[i]);
  }
  // Close up the list.
  int n = 1;
  for (int i = 1; i < end; i++)
    if (!(movelist[i] & MV_BAD)) {
      movelist[n] = movelist[i] & ~MV_TRIED;
      mvvalue[n] = mvvalue[i];
      mvorder[n] = mvorder[i];
      n++;
    }
  jntw = n;
  restrict_count = avoid_count = 0;
  nonlosing = mvtot;
  int vals[LIST_SIZE + 1], mvs[LIST_SIZE + 1];
  // The sort arrays are limited by LIST_SIZE; any root moves beyond that stay unsorted behind the
  // others.
  int cnt = min2(n - 1, LIST_SIZE - 1);
  for (int i = 1; i <= cnt; i++) vals[i] = mvvalue[i], mvs[i] = int(movelist[i]);
  // Ascending order puts the move that leaves the opponent the lowest value first.
  sort_root_moves(vals, mvs, cnt);
  for (int i = 1; i <= cnt; i++) mvvalue[i] = vals[i], movelist[i] = MOVE(mvs[i]);
  nmoves[0] = 0;
  nodes = 0;
  lndx[1] = jntw;
  return mvtot > 0;
}

}  // namespace

int elapsed_time() {
  // Centiseconds under a protocol, whole seconds otherwise; allotted_time and extratime must be in
  // the same unit.
  if (protocol_mode) return int(get_centisecs() - search_start_cs);
  return int(std::time(nullptr)) - search_start;
}

// An interrupted search_tree can return with moves still made; they are taken back from the
// deepest ply up.
void unwind_to_root() {
  while (jntk > 0) downdate_db(movelist[mvi[jntk - 1]]);
}

// A stable insertion sort over indexes 1 to count; element 0 is not touched. The values 30, -20,
// 10 become -20, 10, 30 and the moves follow.
void sort_root_moves(int* values, int* moves, int count) {
  for (int i = 2; i <= count; i++) {
    int v = values[i], m = moves[i], k = i - 1;
    while (k >= 1 && values[k] > v) {
      values[k + 1] = values[k];
      moves[k + 1] = moves[k];
      k--;
    }
    values[k + 1] = v;
    moves[k + 1] = m;
  }
}

void raise_root_move(int index) {
  if (kvarmode > 1 && bestv[0] <= alpha[0]) return;
  for (int pos = first_raise; pos < index; pos++) {
    bool worse = kvarmode > 1 ? root_records[pos].value < root_records[index].value
                              : root_records[pos].nodes_iteration < root_records[index].nodes_iteration;
    if (worse) {
      move_root_entry(index, pos);
      if (kvarmode > 1) multipv_move_text(index, pos);
      mvi[0] = pos;
      return;
    }
  }
}

void new_best_move(int) {
  int i = mvi[0];
  MOVE m = movelist[i] & ~(MV_TRIED | MV_BAD);
  PV[0][0] = m;
  int len = min2(PV_len[1], MAX_PLY - 1);
  for (int k = 0; k < len; k++) PV[0][k + 1] = PV[1][k];
  PV_len[0] = len + 1;
  bool was_first = i == 1;
  new_best_in_iteration = 1;
  if (kvarmode < 2) {
    if (i > 1) {
      move_root_entry(i, 1);
      first_raise++;
    }
    mvi[0] = 1;
    bstmv[0] = 1;
  } else {
    bstmv[0] = i;
    if (bestv[0] > alpha[0] && bestv[0] < beta[0]) {
      int saved = first_raise;
      first_raise = 1;
      raise_root_move(i);
      first_raise = saved;
      bstmv[0] = mvi[0];
    }
  }
  // A line the table cut short (a repeated search of the same position) is lengthened from it
  // before an interface shows it.
  bool short_line = protocol_mode && PV_len[0] < node->depth;
  if (smp_index == 0 && hash_on && ((sw_statistics && swrfpv && !inpb) || short_line)) REFRESH_PV(0);
  if (smp_index == 0 && sw_statistics && !inpb) {
    display_hooks.show_best_move();
    display_hooks.show_pv(PV[0], PV_len[0]);
  }
  if (kvarmode >= 2) report_rank(bstmv[0]);  // before the lines are printed
  if (!was_first || best_found_iteration == 0) note_best_found();
  if (protocol_mode || !inpb)
    if (bestv[0] >= alpha[0] || nmoves[0] <= 1) print_progress(logfile, 'B');
}

namespace {
// Several variations: the text of the root move at position pos, with its value and its own
// line from the root (lengthened from the table when it is a single move, or like the best
// line with rfpv); print: every rank's line is shown again.
void report_rank(int pos, bool print) {
  if (smp_index != 0 || pos < 1 || pos > kvarmode) return;
  MOVE line[PLY_ARRAY];
  line[0] = movelist[pos] & ~(MV_TRIED | MV_BAD);
  int len = 1 + min2(PV_len[1], MAX_PLY - 1);
  for (int k = 1; k < len; k++) line[k] = PV[1][k - 1];
  if (hash_on && (len <= 1 || (swrfpv && sw_statistics && !inpb))) refresh_line(0, line, &len);
  if (pos == bstmv[0]) {
    std::memcpy(PV[0], line, sizeof(MOVE) * size_t(len));
    PV_len[0] = len;
  }
  multipv_store(pos, root_records[pos].value, root.pv_lo, root.pv_hi, line, len);
  if (print && uci_mode) uci_info_pv();
}
}  // namespace

void prepare_root_eval() {
  int pawns = count_bits(tploc[WPAWN] | tploc[BPAWN]);
  bool no_queens = !(tploc[WQUEEN] | tploc[BQUEEN]);
  // The pawns are taken out at 64 each: a mat_sum of 3000 with ten pawns is compared as 2360.
  endgame_phase = no_queens || mat_sum - 64 * pawns < fendgm;
  develop_off = 1;
  if (!endgame_phase) {
    static constexpr PIECE back[8] = {WROOK, WKNIGHT, WBISHOP, WQUEEN, WKING, WBISHOP, WKNIGHT, WROOK};
    int home = 0;
    // Counts men on their starting squares on both back ranks; a Black piece code is the White one
    // plus 6. Seven or more of the sixteen keep develop_off at 0.
    for (int f = 0; f < 8; f++) home += (mailbox[f] == back[f]) + (mailbox[56 + f] == back[f] + 6);
    if (home > 6) develop_off = 0;
  }
  int before[2][8];
  std::memcpy(before, pawn_advance, sizeof before);
  for (int side = 0; side < 2; side++) {
    int rights = node->castling & (side == WHITE ? (CR_WK | CR_WQ) : (CR_BK | CR_BQ));
    for (int f = 0; f < 8; f++) {
      // In the endgame every file gets fpadvc and with castling rights left the table decides.
      // Otherwise the files next to and under the king get 0, so a king on file 6 clears files 5,
      // 6 and 7.
      if (endgame_phase) pawn_advance[side][f] = fpadvc;
      else if (rights) pawn_advance[side][f] = root_prep_table[side][0][f];
      else pawn_advance[side][f] = std::abs(f - file_of[kingsq[side]]) <= 1 ? 0 : fpadvc;
    }
  }
  // Stored pawn scores were made with the old tables.
  if (std::memcmp(before, pawn_advance, sizeof before) != 0) clear_pawnhash();
}

namespace {

// Fresh set-up of a search: lists, counters, the root's window and the root moves; false when
// there is no legal root move.
bool fresh_setup() {
  drop_interrupted_search();
  root = ROOT_LOOP();
  root.saved_maxply = maxply;
  oldnodes = 0;
  oldnodes2 = 0;
  for (int i = 0; i < MOVELIST_SIZE; i++) movelist[i] = 0xaffeaffe;
  movelist[0] = 0;
  polling = inter || inpb || fixed_time || time_control_on || node_limit;
  last_rate = 500;
  poll_interval = inpb ? (last_rate / (pbfreq > 0 ? pbfreq : 1)) : 500;
  if (node_limit && poll_interval > node_limit) poll_interval = long(node_limit);
  if (poll_interval < 1) poll_interval = 1;
  next_poll = poll_interval;
  search_start = int(std::time(nullptr));
  search_start_cs = get_centisecs();
  for (auto& side : history)
    for (auto& from : side)
      for (auto& h : from) h >>= 8;
  for (int p = 0; p < PLY_ARRAY; p++) {
    killr[p] = killr2[p] = 0;
    PV_len[p] = 0;
    hashidx[p] = -1;
    hashslots[p][0] = nullptr;
  }
  prepare_root_eval();
  bstmv[0] = -1;
  beta[0] = beta[1] = ZV;
  alpha[0] = alpha[1] = -ZV;
  hash_tried = hash_found = 0;
  phash_tried = phash_found = 0;
  clear_eval_counts();
  clear_table_counts();
  multipv_clear();
  maxposval = 0;
  mvi[-1] = 0;
  int v;
  if (mate_search || !root_table_value(&v)) v = root_static_value();
  if (mate_search) {
    alpha[0] = mate_search_alpha();
    beta[0] = ZV;
  } else {
    alpha[0] = max2(v - window, -ZV);
    beta[0] = min2(v + window, ZV);
  }
  iteration = 1;
  node->depth = 1;
  displayed_depth = 1;
  if (smp_index == 0 && sw_statistics && !inpb) {
    display_hooks.show_iteration(1, 0);
    display_hooks.show_best_move();
  }
  std::memset(root_records, 0, sizeof root_records);
  smooth_value = v;
  drop_unit = 15;
  fail_high_flag = fail_low_flag = 0;
  easy_move = clock_runs() && last_game_move != 0 && !feature_off(TS_EASYMOVE);
  extratime = 0;
  gate = 0;
  first_raise = 2;
  redo_two_moves = 0;
  new_best_in_iteration = 0;
  last_iteration_value = -ZV;

  bool any_move = build_root_list();
  if (smp_processes > 1 && swsmppv) write_diag_record(smp_index);
  if (!any_move) {
    log_printf("search: mvtot %d <= 0, returning 0\n", mvtot);
    maxply = root.saved_maxply;
    return false;
  }
  if (!mate_search) {
    maxply = MAX_PLY;
    if (!tb_use || !tb_root_flag) {
      int r = root_static_value();
      alpha[0] = r - window;
      beta[0] = r + window;
      if (feature_off(TS_ASPIRATION)) alpha[0] = -ZV, beta[0] = ZV;
    }
  }
  // Several variations: each root move has its own window, the root's is open.
  if (kvarmode > 1) alpha[0] = -ZV, beta[0] = ZV;
  hashage = uint8_t(zugnr & 0xff);
  if (kvarmode > 1 || kvarmode < 0) log_printf("search kvarmode %d\n", kvarmode);
  srchm[0] = MFREDO;
  tree_fresh = 1;
  root.step = ITERATION_START;
  return true;
}

// The interrupted ponder search goes on, now as the engine's own search: the time it already
// searched counts at the average rate, the polls come at that rate. -1: it goes on in the root
// loop; otherwise the search's result at once.
int resume_setup() {
  if (nodes <= oldnodes) {
    log_printf("inpb %d jntk %d nodes %d <= oldnodes %d\n", inpb, jntk, int(nodes), int(oldnodes));
    if (++oldnodes2 > 3) {
      log_printf("oldnodes2 %d > 1, return 1\n", oldnodes2);
      unwind_to_root();
      if (PV_len[0] == 0) {
        PV[0][0] = movelist[1] & ~(MV_TRIED | MV_BAD);
        PV_len[0] = 1;
      }
      return 1;
    }
  }
  oldnodes = nodes;
  root.resumed = true;
  root.step = root.interrupted;
  root.saved_maxply = maxply;
  if (!mate_search) maxply = MAX_PLY;
  if (!inpb) {
    int now = int(std::time(nullptr));
    uint32_t now_cs = get_centisecs();
    int secs = now - search_start;
    if (average_rate > 0 && secs > 0 && nodes / secs < average_rate * 4 / 5) {
      search_start = now - int(nodes / average_rate);
      search_start_cs = now_cs - uint32_t(int64_t(nodes) * 100 / average_rate);
    }
    polling = inter || fixed_time || time_control_on || node_limit;
    extratime = 0;
    gate = 0;
    if (clock_runs() && !protocol_mode) display_hooks.show_target_time(allotted_time);
  }
  polling = polling || inpb;
  poll_interval = average_rate > 0 ? average_rate : 500;
  next_poll = nodes + poll_interval;
  if (smp_index == 0 && sw_statistics && !inpb) {
    display_hooks.show_iteration(iteration, fail_low_flag ? '.' : ' ');
    display_hooks.show_best_move();
    display_hooks.show_pv(PV[0], PV_len[0]);
  }
  // Inside the tree the moves down to the interrupted node are made again.
  tree_fresh = jntk == 0;
  // The ponder search is already past the depth limit: its finished iterations stand.
  if (!inpb && iteration >= max_it) {
    unwind_to_root();
    root.step = SEARCH_END;
  }
  return -1;
}

// 1.-4. The start of an iteration.
ROOT_STEP iteration_start() {
  // 1. Stop before the iteration.
  if (!inpb && ((time_is_up() && !fixed_time && int64_t(nodes) >= node_minimum) || iteration >= max_it ||
                (clock_runs() && iteration >= 3 && is_mate_value(bestv[0])) ||
                (nonlosing <= 1 && iteration >= 3 && !mate_search && !autoana && kvarmode <= 1)))
    return SEARCH_END;
  if (node_limit && int64_t(nodes) >= node_limit) return SEARCH_END;
  // 2.
  if (uci_mode && smp_index == 0) {
    std::printf("info depth %d\n", displayed_depth);
    std::fflush(stdout);
  }
  if (sw_statistics && !inpb && smp_index == 0) display_hooks.show_iteration(iteration, fail_low_flag ? '.' : ' ');
  // 3.
  saved_alpha = alpha[0];
  saved_beta = beta[0];
  if (nonlosing <= 1 && iteration > 2 && !inpb && !autoana) return SEARCH_END;
  // 4. Root ply.
  node->check_level = int8_t(fchklv);
  ubeta[0] = beta[0];
  bestv[0] = -ZV;
  bstmv[0] = -1;
  research[0] = 0;
  nmoves[0] = 0;
  new_best_in_iteration = 0;
  root.fail_highs = 0;
  return ROOT_SELECT;
}

// The next root move, and the poll before it.
ROOT_STEP root_select() {
  int idx = SELECT();
  if (idx < 0) return ITERATION_END;
  root.idx = idx;
  // 2. Poll.
  if (polling && nodes > next_poll) {
    next_poll += poll_interval;
    int r = poll_search();
    if (r < 0) {
      root.interrupted = ROOT_WINDOW;
      return SEARCH_ABORTED;
    }
    if (r > 0) return SEARCH_END;
  }
  return ROOT_WINDOW;
}

// 1. With several variations, each of the first moves is searched on a window around its last
// value, later moves on a null window at the value of the last of them.
ROOT_STEP root_window() {
  int idx = root.idx;
  root.pv_lo = root.pv_hi = 0;
  if (kvarmode > 1) {
    if (idx <= kvarmode) {
      int last = root_records[idx].value, d = is_mate_value(last) ? 2 : 32;
      root.pv_lo = iteration == 1 ? -ZV : max2(last - d, -ZV);
      root.pv_hi = iteration == 1 ? ZV : min2(last + d, ZV);
    } else {
      int cutoff = kvarmode < lndx[1] ? root_records[kvarmode].value : -ZV;
      root.pv_lo = cutoff;
      root.pv_hi = min2(cutoff + 1, ZV);
    }
  }
  root.nodes_before = uint32_t(nodes);
  root.again = false;
  return ROOT_MAKE;
}

// 3. Makes the root move with its window.
ROOT_STEP root_make() {
  int idx = root.idx;
  if (!update_db(&movelist[idx])) {
    root.interrupted = SEARCH_ABORTED;
    log_printf("*** illegaler Zug Ply 0: ");
    if (logfile) fprint_move(logfile, movelist[idx]);
    log_printf("\n");
    downdate_db(movelist[idx]);
    return SEARCH_ABORTED;
  }
  if (!root.again) {
    alpha[1] = -ubeta[0];
    beta[1] = -max2(alpha[0], bestv[0]);
    if (easy_move && iteration < 5 && nmoves[0] > 1) beta[1] = 64 - max2(alpha[0], bestv[0]);
    if (kvarmode > 1) {
      alpha[1] = -root.pv_hi;
      beta[1] = -root.pv_lo;
    }
  }
  tree_fresh = 1;
  PV_len[1] = 0;
  return ROOT_TREE;
}

// The tree below the root move; then the re-searches of the root move.
ROOT_STEP root_tree() {
  int idx = root.idx;
  int r = search_tree();
  if (r) {
    unwind_to_root();
    if (r < 0) {
      root.interrupted = ROOT_TREE;
      return SEARCH_ABORTED;
    }
    displayed_depth++;
    return SEARCH_END;
  }
  int value = -bestv[1];
  root.value = value;
  downdate_db(movelist[idx]);
  if (node_stack[1].depth >= 0 && (hashidx[1] >= 0 || hashslots[1][0])) store_hash(1);
  display_hooks.show_move_pair(idx);
  root.again = false;
  if (kvarmode > 1) {
    // 9. One of the first moves that failed on its window is searched on the full window; a
    // later move that beats the last of them, above its value.
    bool top = idx <= kvarmode;
    bool low = top && value <= root.pv_lo && root.pv_lo > -ZV && value > -ZV;
    bool high = value >= root.pv_hi && root.pv_hi < ZV;
    if (low || high) {
      if (top) root.pv_lo = -ZV;
      root.pv_hi = ZV;
      alpha[1] = -root.pv_hi;
      beta[1] = -root.pv_lo;
      nmoves[0]--;
      root.again = true;
      return ROOT_MAKE;
    }
  } else if (node->depth > 0 && !research[0] && value > max2(alpha[0], bestv[0]) && value < beta[0] &&
             ubeta[0] != beta[0] && nmoves[0] > 1) {
    // 6. Re-search with the full window.
    ubeta[0] = beta[0];
    research[0] = 1;
    alpha[1] = -beta[0];
    beta[1] = -alpha[0];
    nmoves[0]--;
    root.again = true;
    return ROOT_MAKE;
  }
  return ROOT_DONE;
}

// 4.-8. The root move's record, the time, the best move and the fail highs.
ROOT_STEP root_done() {
  int idx = root.idx, value = root.value;
  research[0] = 0;
  // 4. Root record.
  ROOT_RECORD& rec = root_records[idx];
  rec.nodes_iteration = uint32_t(nodes) - root.nodes_before;
  rec.nodes_total += rec.nodes_iteration;
  rec.value = value;
  if (kvarmode <= 1 && !inpb && !autoana && iteration >= 2) {
    bool lost = value < mated_at_ply(127);
    if (lost && !rec.lost) nonlosing--;
    if (!lost && rec.lost) nonlosing++;
    rec.lost = lost;
  }
  // 5. Time extension.
  if (clock_runs() && iteration > gate) {
    int best = max2(bestv[0], value), drop = best - smooth_value, u = drop_unit;
    if (best < alpha[0] || (fail_low_flag && drop < -7 * u)) extratime = 10 * allotted_time;
    else if (drop > -u) extratime = best > value + 4 * u ? -allotted_time / 3 : 0;
    else extratime = (drop > -3 * u ? 1 : drop > -7 * u ? 3 : 5) * allotted_time;
    if (!protocol_mode) display_hooks.show_target_time(allotted_time + extratime);
  }
  // 7. Best move. After the first new best of the iteration the list is kept in order: by
  // value with several variations, else by the nodes each move took.
  if (value <= bestv[0]) {
    if (new_best_in_iteration) raise_root_move(idx);
    if (kvarmode > 1) report_rank(mvi[0], protocol_mode || !inpb);
  } else {
    bestv[0] = value;
    bool ordered = kvarmode > 1 || new_best_in_iteration;
    if (ordered && bestv[0] <= alpha[0]) raise_root_move(idx);
    else new_best_move(0);
  }
  ubeta[0] = max2(bestv[0], alpha[0]) + 1;
  // 8. Fail high.
  if (bestv[0] >= beta[0]) {
    if (kvarmode > 1) {
      beta[0] = ZV;
      ubeta[0] = max2(bestv[0], alpha[0]) + 1;
    } else if (root.fail_highs == 0) {
      root.fail_highs = 1;
      fail_high_move = movelist[mvi[0]];
      fail_high_flag = 1;
      if (!fail_low_flag && bestv[0] > last_value) gate = 0;
      if (bestv[0] > smooth_value - drop_unit) extratime = 0;
      if (logall && !inpb && logfile) {
        char lo[VALUE_TEXT_SIZE], hi[VALUE_TEXT_SIZE], v[VALUE_TEXT_SIZE];
        valstr_buf(alpha[0], lo);
        valstr_buf(beta[0], hi);
        valstr_buf(bestv[0], v);
        std::fprintf(logfile, "* failhi                               %s<%sX%s %s\n", lo, hi, v, move_str(fail_high_move));
      }
      alpha[0] = bestv[0];
      beta[0] = bestv[0] + 1;
      ubeta[0] = beta[0];
    } else if (((movelist[mvi[0]] ^ fail_high_move) & 0xffff01ffu) != 0 && bestv[0] < -mated_at_ply(MAX_PLY)) {
      alpha[0] = bestv[0];
      beta[0] = ZV;
      ubeta[0] = beta[0];
      extratime = allotted_time;
      srchm[0] = MFREDO;
      redo_two_moves = 1;
    } else {
      return ITERATION_END;
    }
  }
  return ROOT_SELECT;
}

// The end of an iteration: the fail low, the time rules, the next window.
ROOT_STEP iteration_end() {
  if (nmoves[0] == 0 && bestv[0] == -ZV) return SEARCH_END;
  if (inpb) display_hooks.show_message("");
  if (!fail_low_flag && !mate_search && bestv[0] <= saved_alpha && !fail_high_flag && kvarmode <= 1) {
    print_progress(logfile, 'a');
    if (clock_runs()) {
      if (inpb && !protocol_mode) display_hooks.show_message("fail low in pb");
      if (bestv[0] < smooth_value - drop_unit) {
        extratime = 10 * allotted_time;
        gate = 1;
      }
    }
    alpha[0] = bestv[0] <= -EDITION.mate_range ? -ZV : max2(bestv[0] - 256, -ZV);
    beta[0] = bestv[0] + 1;
    smooth_value = (smooth_value + bestv[0]) / 2;
    drop_unit = (smooth_value < 0 ? -smooth_value : smooth_value) / 6 + 15;
    fail_low_flag = 1;
    srchm[0] = MFREDO;
    if (!(nonlosing <= 1 && !inpb)) return ITERATION_START;
  }
  print_progress(logfile, fail_low_flag ? 'b' : ' ');
  if (!fail_low_flag && bestv[0] > last_value) gate = 0;
  if (clock_runs() && iteration > gate) {
    if (easy_move && iteration >= 2 && iteration <= 4 && lndx[1] > 2 && root_records[1].value <= root_records[2].value + 64)
      easy_move = 0;
    if (easy_move && bestv[0] > last_value - 32 && iteration > 3) {
      int unit = protocol_mode ? 100 : 1;
      if (allotted_time < 10 * unit) extratime = unit - allotted_time;
      else if (permbrain) extratime = -(3 * allotted_time + 1) / 4;
      else extratime = -(7 * allotted_time + 1) / 8;
      log_printf("easymove bstvl %d > last_value %d -32 : extratime := %d\n", bestv[0], last_value, extratime);
    } else if (bestv[0] > smooth_value - 3 * drop_unit) {
      extratime = allotted_time;
    } else {
      extratime = 3 * allotted_time;
      gate = 1;
    }
    display_hooks.show_target_time(allotted_time + extratime);
  }
  last_iteration_value = bestv[0];
  smooth_value = (smooth_value + bestv[0]) / 2;
  drop_unit = (smooth_value < 0 ? -smooth_value : smooth_value) / 6 + 15;
  // Next window.
  if (mate_search) {
    alpha[0] = mate_search_alpha();
    beta[0] = ZV;
  } else if (fail_high_flag) {
    alpha[0] = bestv[0] - 1;
    beta[0] = zugnr < 10 ? ZV : min2(bestv[0] + 192, ZV);
  } else if (is_mate_value(bestv[0])) {
    alpha[0] = bestv[0] - 2;
    beta[0] = min2(bestv[0] + 2, ZV);
  } else {
    alpha[0] = bestv[0] - window;
    beta[0] = min2(bestv[0] + window, ZV);
  }
  if ((feature_off(TS_ASPIRATION) && !mate_search) || kvarmode > 1) alpha[0] = -ZV, beta[0] = ZV;
  fail_high_flag = fail_low_flag = 0;
  iteration += mate_search ? 2 : 1;
  node->depth = int8_t(iteration);
  displayed_depth = iteration;
  srchm[0] = MFREDO;
  first_raise = 2;
  // 6. Test suites: stop at the solution, or once it stood for two iterations.
  bool solved = solution_is_best();
  root.solved_iterations = solved ? root.solved_iterations + 1 : 0;
  if (!inpb && ((stop_at_solution && iteration > 2 && solved) ||
                (swshorttest && displayed_depth > 7 && root.solved_iterations >= 2)))
    return SEARCH_END;
  return ITERATION_START;
}

// A poll or an illegal root move ended the search without a move; a ponder search at the
// console keeps its state for the move it expects (a protocol's poll has cut its line).
int search_aborted() {
  maxply = root.saved_maxply;
  if (uci_mode && smp_index == 0) uci_info_nodes();
  if (inpb && !protocol_mode && smp_index == 0 && root.interrupted != SEARCH_ABORTED) {
    bool in_tree = root.interrupted == ROOT_TREE;
    keep_interrupted_search(in_tree ? stopped_ply : 0, in_tree ? stopped_list_end : jntw);
  }
  return -1;
}

// The end of the search: the node rates, the statistics, the result and its line.
int search_end() {
  maxply = root.saved_maxply;
  if (!inpb) {
    if (displayed_depth > 1) displayed_depth--;
    if (PV_len[0] <= 1 && hash_on) REFRESH_PV(0);
  }
  int secs = int(std::time(nullptr)) - search_start;
  if (secs > 0) {
    long rate = nodes / secs;
    if (rate > 300) last_rate = rate;
    if (!root.resumed) average_rate = average_rate ? (average_rate + rate) / 2 : rate;
  }
  if (!new_best_in_iteration && last_iteration_value != -ZV) bestv[0] = last_iteration_value;
  print_search_stats(logfile);
  log_table_counts();
  if (bstmv[0] <= 0 && PV_len[0] > 0)
    for (int i = 1; i < lndx[1]; i++)
      if (((movelist[i] ^ PV[0][0]) & 0xffff01ffu) == 0) bstmv[0] = i;
  if (bstmv[0] <= 0) bstmv[0] = 1;
  if (PV_len[0] > 0 && ((movelist[bstmv[0]] ^ PV[0][0]) & 0xffff01ffu) != 0) {
    log_printf("*** Best Move ");
    if (logfile) fprint_move(logfile, movelist[bstmv[0]]);
    log_printf(" != PV[0], take PV[0]\n");
    if (protocol_mode) std::printf("fehlerhafter bstmv!!!\n");
    for (int i = 1; i < lndx[1]; i++)
      if (((movelist[i] ^ PV[0][0]) & 0xffff01ffu) == 0) bstmv[0] = i;
  }
  if (PV_len[0] == 0) {
    PV[0][0] = movelist[bstmv[0]] & ~(MV_TRIED | MV_BAD);
    PV_len[0] = 1;
  }
  if (uci_mode && smp_index == 0) {
    uci_info_nodes();
    if (easy_move) std::printf("info string that was easy!\n");
  }
  return bstmv[0];
}

}  // namespace

int search() {
  // A clear fresh-search flag holds for this call only.
  bool resume = !fresh_search;
  fresh_search = 1;
  if (resume && restore_interrupted_search()) {
    int r = resume_setup();
    if (r >= 0) return r;
  } else if (!fresh_setup()) {
    return 0;
  }
  for (;;) {
    switch (root.step) {
      case ITERATION_START: root.step = iteration_start(); break;
      case ROOT_SELECT: root.step = root_select(); break;
      case ROOT_WINDOW: root.step = root_window(); break;
      case ROOT_MAKE: root.step = root_make(); break;
      case ROOT_TREE: root.step = root_tree(); break;
      case ROOT_DONE: root.step = root_done(); break;
      case ITERATION_END: root.step = iteration_end(); break;
      case SEARCH_END: return search_end();
      case SEARCH_ABORTED: return search_aborted();
    }
  }
}
