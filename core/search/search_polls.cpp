// The polls the search calls every so many nodes: time, node rate, input and the stop word.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/display_hooks.h"
#include "base/key_input.h"
#include "base/log_streams.h"
#include "base/run_flags.h"
#include "base/time_utils.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "search/diag_section.h"
#include "search/hash_table.h"
#include "search/poll_lines.h"
#include "search/search_driver.h"
#include "search/search_limits.h"
#include "search/search_output.h"
#include "search/search_vars.h"
#include "search/status_lines.h"
#include "search/tree_search.h"
#include "search/work_schedule.h"
#include "system/input_thread.h"

namespace {

constexpr int ESC = 27;
constexpr int TIME_POLL_MS = 2;  // poll interval of a protocol search under a time limit
uint32_t last_hashfull_cs;
int fixed_deadline_passed() {
  return fixed_time && elapsed_time() >= fixed_time;
}

// Does nothing while no log is open, so callers need no test of their own.
void log_text(const char* t) {
  if (logfile) std::fputs(t, logfile);
}

// Stops with the best move so far: the stack is unwound, the value of the last iteration kept.
int stop_search(int result) {
  unwind_to_root();
  // -ZV stands for "no value yet"; bestv[0] then stays as it is. A best move found in this
  // iteration keeps its own value.
  if (!new_best_in_iteration && last_iteration_value != -ZV) bestv[0] = last_iteration_value;
  return result;
}

// Differs from stop_search in clearing the root line and returning -1: the caller is told to drop
// the search, not to play its move.
int abort_search() {
  unwind_to_root();
  PV_len[0] = 0;
  if (!new_best_in_iteration && last_iteration_value != -ZV) bestv[0] = last_iteration_value;
  return -1;
}

// Sets the rate and the poll interval; a rate of zero never divides.
void update_rate(bool per_second) {
  int e = elapsed_time();
  long rate;
  if (protocol_mode) {
    if (e <= 0) return;
    rate = inpb ? nodes / e : per_second ? nodes * 100 / e : nodes / e;
  } else {
    if (e <= 0) return;
    rate = nodes / e;
  }
  if (rate < 1) rate = 1;
  last_rate = rate;
  long interval = inpb ? rate / (pbfreq > 0 ? pbfreq : 1) : protocol_mode ? rate / 2 : rate;
  // Under a time limit a protocol search polls every few milliseconds: it stops that close to
  // its time, not up to half a second after it.
  if (protocol_mode && !inpb && (fixed_time || time_control_on)) {
    long cap = rate / (1000 / TIME_POLL_MS);
    if (cap < 100) cap = 100;
    if (interval > cap) interval = cap;
  }
  // A node limit is met closely: the next poll comes no later than the limit.
  if (node_limit && interval > node_limit - nodes) interval = long(node_limit - nodes);
  poll_interval = interval > 1 ? interval : 1;
  // The caller has already moved next_poll on by the old interval.
  if (node_limit && next_poll > node_limit) next_poll = long(node_limit);
}

// The stop rules once the allotted time has passed.
bool time_stop(int e) {
  // The simple case: no root re-search or fail-low is running, the value lies above alpha or none
  // exists yet, and few moves have been tried at the root or at ply 1. Otherwise the search may
  // run on until the clock itself is in danger.
  bool simple = !research[0] && !fail_low_flag && (bestv[0] > alpha[0] || bestv[0] == -ZV) &&
                (nmoves[0] <= 1 || nmoves[1] <= 2);
  if (simple) return true;
  // Reserves the increment plus half the allotted time, rounded up, for each of cnt_moves - 1
  // moves. With 300 remaining, increment 2, allotted 10 and 21 moves this is 300 - 7 * 20 = 160.
  // The 64-bit arithmetic keeps the product from overflowing.
  int64_t trouble = int64_t(remaining_time) - (int64_t(increment) + (int64_t(allotted_time) + 1) / 2) * (cnt_moves - 1);
  return e >= trouble || e >= maxzgz;
}

int node_limit_reached() { return node_limit && int64_t(nodes) >= node_limit; }

}  // namespace

int check_time() {
  if (inpb) {
    if (stop_requested()) return -1;
    update_rate(false);
    status_line_hooks.console();
    if (smp_processes > 1 && swsmppv) write_diag_record(smp_index);
    if (smp_index == 0 && ponder_keys()) return -1;
    return 0;
  }
  update_rate(false);
  if (stop_requested()) {
    log_text("Interrupted!\n");
    return stop_search(1);
  }
  status_line_hooks.console();
  if (smp_processes > 1 && swsmppv) write_diag_record(smp_index);
  if (smp_index == 0) display_hooks.show_search_clock(long(std::time(nullptr)));
  if (fixed_deadline_passed() || node_limit_reached()) return stop_search(1);
  if (smp_index == 0 && inter && key_available()) {
    // An analysis that the engine does not answer: the key begins a line for the interpreter.
    if (autoana && !swre) return abort_search();
    int k = read_key();
    if (k == ESC || k == 'G' || k == ' ') {
      log_text("Interrupted!\n");
      return k == ESC ? abort_search() : stop_search(1);
    }
  }
  if (time_control_on && !fixed_time && iteration > 2) {
    int e = elapsed_time();
    if (e >= allotted_time + extratime && time_stop(e)) {
      int r = stop_search(1);
      if (sw_statistics) display_hooks.show_best_move();
      return r;
    }
  }
  int slept = work_schedule_step();
  search_start += slept;
  search_start_cs += uint32_t(slept) * 100;
  return 0;
}

int check_time_proto() {
  uint32_t now = get_centisecs();
  if (smp_index == 0 && uci_mode && now - last_hashfull_cs >= 500) {
    std::printf("info hashfull %d nps %d\n", get_hashfull(), nodes_per_second(long(all_search_nodes())));
    std::fflush(stdout);
    last_hashfull_cs = now;
  }
  if (inpb) {
    if (stop_requested()) return -1;
    if (smp_index == 0) {
      if (uci_mode) {
        if (std::atomic_ref<int>(keybuffer_ready).load()) {
          std::atomic_ref<int>(keybuffer_ready).store(0);
          if (logfile) std::fprintf(logfile, "--- %8d keybuffer: <%s>\n", elapsed_time(), keybuffer);
          if (std::strncmp(keybuffer, "ponderhit", 9) == 0) {
            log_text("---ponderhit!\n");
            inpb = 0;
            if (nonlosing <= 1 && iteration >= 3) return stop_search(1);
            return 0;
          }
          if (std::strncmp(keybuffer, "debug on", 8) == 0 || std::strncmp(keybuffer, "debug off", 9) == 0) {
            ucidebug = keybuffer[7] == 'n';
            log_text(ucidebug ? "---uci debug on!\n" : "---uci debug off!\n");
            resume_inputthread();
            return 0;
          }
          if (line_is(keybuffer, "isready") && !input_thread_eof) {
            answer_isready();
            resume_inputthread();
            return 0;
          }
          if (std::strncmp(keybuffer, "stop", 4) == 0) {
            log_text("---stop!\n");
            stop_line_seen = 1;
            inpb = 0;
            return stop_search(1);
          }
          inpb = 0;
          std::snprintf(keys_during_search, sizeof keys_during_search, "%.159s", keybuffer);
          keybuffer[0] = 0;
          return abort_search();
        }
      } else if (key_available()) {
        return abort_search();
      }
    }
    update_rate(true);
    if (smp_processes > 1) write_diag_record(smp_index);
    return 0;
  }
  update_rate(true);
  if (smp_processes > 1) write_diag_record(smp_index);
  if (stop_requested()) {
    log_text("Interrupted!\n");
    return stop_search(1);
  }
  status_line_hooks.console();
  status_line_hooks.uci();
  if (!autoana && (fixed_deadline_passed() || node_limit_reached())) return stop_search(1);
  if (smp_index == 0 && inter) {
    int r = uci_mode ? poll_uci_lines() : autoana ? poll_analysis_lines() : poll_engine_lines();
    if (r != 0) log_text("Interrupted!\n");
    if (r > 0) return stop_search(1);
    if (r < 0) return abort_search();
  }
  if (autoana) {
    if (smp_index == 0 && !uci_mode) print_stat01_on_change();
    return 0;
  }
  if (!autoana && !fixed_time && time_control_on) {
    int e = elapsed_time();
    if ((e >= allotted_time + extratime || e >= remaining_time - 10) && time_stop(e)) return stop_search(1);
  }
  return 0;
}

int poll_search() { return protocol_mode ? check_time_proto() : check_time(); }
