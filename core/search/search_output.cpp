/*
 * Turns the state of the running search into UCI info lines and xboard thinking lines on stdout,
 * and progress and statistics tables on a given stream. On event 'B' print_progress first has
 * process 0 answer the protocol, then writes the log line if logging is on. With several
 * variations, multipv_store builds each rank's text ahead and multipv_move_text reorders them, so
 * uci_info_pv prints what was last stored. Elapsed times count from search_start or
 * search_start_cs.
 */
#include "search/search_output.h"

#include <cstdint>
#include <cstring>
#include <ctime>

#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/run_flags.h"
#include "base/time_utils.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "eval/endgame_eval.h"
#include "eval/evaluate.h"
#include "eval/pawn_hash.h"
#include "notation/notation_san.h"
#include "search/diag_section.h"
#include "search/hash_table.h"
#include "search/pv_san.h"
#include "search/search_driver.h"
#include "search/search_limits.h"

int post = 1;
int logall = 1;
int ucidebug;
int tb_root_flag, tb_root_value;

namespace {

constexpr int MULTIPV_SLOTS = 9;
constexpr int MULTIPV_TEXT = 512;
char multipv_text[MULTIPV_SLOTS][MULTIPV_TEXT];  // by rank; 0 unused
long iteration_start_nodes;
int iteration_start_time;

int root_value() { return tb_root_flag ? tb_root_value : bestv[0]; }
long search_seconds() { return long(std::time(nullptr)) - search_start; }

}  // namespace

void timestr(long s, char* out) {
  if (s < 0) s = 0;
  // The cap keeps the text inside the 24 bytes: 99999999 seconds give 27777:46:39.
  if (s > 99999999) s = 99999999;
  if (s < 3600) std::snprintf(out, 24, "  %2ld:%02ld", s / 60, s % 60);
  else std::snprintf(out, 24, "%ld:%02ld:%02ld", s / 3600, (s / 60) % 60, s % 60);
}

int get_hashfull() {
  int64_t fs = all_filled_slots();
  long n = long(hash_entries());
  if (n <= 0) return 0;
  // Below 1000 entries n / 1000 would be 0, so small tables multiply first. For larger ones the
  // divisor rounds down: 1999 full entries of 1999 give 1999, hence the cap.
  int64_t r = n <= 1000 ? fs * 1000 / n : fs / (n / 1000);
  return int(r > 1000 ? 1000 : r);
}

int nodes_per_second(long node_count) {
  // The unsigned 32-bit difference stays right when the centisecond counter wraps. 50000 nodes in
  // 25 cs, or 250 ms, give 200000.
  int64_t ms = int64_t(uint32_t(get_centisecs() - search_start_cs)) * 10;
  if (ms <= 0) return 0;
  int64_t rate = int64_t(node_count) * 1000 / ms;
  return rate > INT32_MAX ? INT32_MAX : int(rate);
}

void format_info_nodes(char* out, int size) {
  int64_t all = all_search_nodes();
  std::snprintf(out, size_t(size), " nodes %lld nps %d hashfull %d tbhits %ld", static_cast<long long>(all),
                nodes_per_second(long(all)), get_hashfull(), tbhits);
}

void uci_info_nodes() {
  char part[160];
  format_info_nodes(part, sizeof part);
  std::printf("info %s\n", part);
  std::fflush(stdout);
  if (ucidebug && logfile) std::fprintf(logfile, "-> <info %s>\n", part);
}

namespace {

// "depth %d time %d score %s " with the bound word, the node part, " pv " and the line.
void pv_text(char* out, size_t size, int v, bool upper, bool lower, const MOVE* line, int length) {
  int ms = int(uint32_t(get_centisecs() - search_start_cs) * 10);
  int n = std::snprintf(out, size, "depth %d time %d score %s ", displayed_depth, ms, uci_score(v));
  if (upper) n += std::snprintf(out + n, size - size_t(n), "upperbound ");
  else if (lower) n += std::snprintf(out + n, size - size_t(n), "lowerbound ");
  size_t len = size_t(n);
  format_info_nodes(out + len, int(size - len));
  len += std::strlen(out + len);
  len += size_t(std::snprintf(out + len, size - len, " pv "));
  // A move needs at most 7 bytes with its blank and terminator, so a long line ends after a whole
  // move instead of overrunning out.
  for (int i = 0; i < length && len + 8 < size; i++) {
    char t[6];
    coord_text(line[i], t);
    len += size_t(std::snprintf(out + len, size - len, " %s", t));
  }
}

}  // namespace

void uci_info_pv() {
  if (kvarmode < 2) {
    int v = root_value();
    char text[1200];
    pv_text(text, sizeof text, v, v <= alpha[0], v >= beta[0], PV[0], PV_len[0]);
    std::printf("info %s\n", text);
    if (ucidebug && logfile) std::fprintf(logfile, "-> <info %s>\n", text);
  } else {
    // Ranks without a stored text are skipped, and no more than 8 are printed whatever kvarmode
    // says.
    for (int e = 1; e <= kvarmode && e < MULTIPV_SLOTS && e <= mvtot; e++)
      if (multipv_text[e][0]) {
        std::printf("info multipv %d %s\n", e, multipv_text[e]);
        if (ucidebug && logfile) std::fprintf(logfile, "%2d: ->info multipv %d %s\n", e, e, multipv_text[e]);
      }
  }
  std::fflush(stdout);
}

void multipv_clear() { std::memset(multipv_text, 0, sizeof multipv_text); }

void multipv_store(int rank, int value, int lo, int hi, const MOVE* line, int length) {
  if (rank < 1 || rank >= MULTIPV_SLOTS) return;
  if (tb_root_flag && rank == 1) value = tb_root_value;
  // A window edge at -ZV or ZV is open and gives no bound. With lo 20 and hi 60, a value of 20 is
  // marked upperbound, 60 lowerbound, 40 neither.
  pv_text(multipv_text[rank], MULTIPV_TEXT, value, lo > -ZV && value <= lo, hi < ZV && value >= hi, line, length);
}

void multipv_move_text(int from, int to) {
  if (to < 1 || to >= from || to >= MULTIPV_SLOTS) return;
  char moving[MULTIPV_TEXT] = "";
  // A move from beyond rank 8 has no text, so its new rank stays empty until multipv_store fills
  // it, and the old rank 8 drops out.
  if (from < MULTIPV_SLOTS) std::memcpy(moving, multipv_text[from], MULTIPV_TEXT);
  // Runs from the bottom up so that no text is overwritten before it has moved. For from 5 and to
  // 2, texts 4, 3, 2 go to 5, 4, 3 and the old 5 lands at 2.
  for (int k = from < MULTIPV_SLOTS ? from : MULTIPV_SLOTS - 1; k > to; k--)
    std::memcpy(multipv_text[k], multipv_text[k - 1], MULTIPV_TEXT);
  std::memcpy(multipv_text[to], moving, MULTIPV_TEXT);
}

void xboard_post() {
  int v = root_value();
  // The time is in centiseconds and the count is nodes alone, where the UCI lines report
  // all_search_nodes().
  std::printf(" %d.\t%s\t%u\t%ld\t", displayed_depth, valcentstr(v), unsigned(get_centisecs() - search_start_cs), nodes);
  if (fritz_mode) {
    for (int i = 0; i < PV_len[0]; i++) std::printf(" %s", move_str(PV[0][i]));
  } else if (PV_len[0] > 0) {
    char line[1024];
    pv_san_text(line, sizeof line, fail_high_flag);
    std::printf("%s", line);
  }
  std::printf("\n");
  std::fflush(stdout);
}

void print_progress(FILE* stream, char event) {
  if (smp_index == 0 && event == 'B') {
    if (uci_mode) uci_info_pv();
    else if (protocol_mode && post) xboard_post();
  }
  if (!logall || !stream) return;
  char iter[16], lo[16], hi[16], rate[24], t[24];
  // A 'B' line leaves iteration, window and rate blank; other events print their letter after the
  // iteration number.
  if (event == 'B') {
    std::snprintf(iter, sizeof iter, "       ");
    std::snprintf(lo, sizeof lo, "      ");
    std::snprintf(hi, sizeof hi, "      ");
    std::snprintf(rate, sizeof rate, "           ");
  } else {
    std::snprintf(iter, sizeof iter, "* I%2d%c ", iteration, event);
    if (event == 'b' && (alpha[0] == -ZV || alpha[0] == ZV)) std::snprintf(lo, sizeof lo, "      ");
    else std::snprintf(lo, sizeof lo, "%s", valstr(alpha[0]));
    if (event == 'b' && (beta[0] == -ZV || beta[0] == ZV)) std::snprintf(hi, sizeof hi, "      ");
    else std::snprintf(hi, sizeof hi, "%s", valstr(beta[0]));
    // The first iteration of a search counts from the search's start, not from an older search.
    if (iteration_start_time < search_start || nodes < iteration_start_nodes) {
      iteration_start_time = search_start;
      iteration_start_nodes = 0;
    }
    long secs = long(std::time(nullptr)) - iteration_start_time;
    // The rate covers the span since the last line other than a 'B' line; 0 stands in while no
    // whole clock second has passed.
    std::snprintf(rate, sizeof rate, "%6ld n/s ", secs > 0 ? (nodes - iteration_start_nodes) / secs : 0);
  }
  timestr(search_seconds(), t);
  char mark = event == 'B' ? ' ' : '<';
  std::fprintf(stream, "%s %9ld %8s %s %s%c%s%c%s ", iter, nodes, t, rate, lo, mark, valstr(root_value()), mark, hi);
  // An empty variation enters once and breaks out; otherwise rows hold three moves, later rows
  // indented by 60 columns.
  for (int i = 0; i < PV_len[0] || i == 0; i++) {
    if (i > 0 && i % 3 == 0) std::fprintf(stream, "\n%60s", "");
    if (i < PV_len[0]) std::fprintf(stream, "%-7s", move_str(PV[0][i]));
    if (PV_len[0] == 0) break;
  }
  std::fprintf(stream, "\n");
  std::fflush(stream);
  if (event != 'B') {
    iteration_start_nodes = nodes;
    iteration_start_time = int(std::time(nullptr));
  }
}

void (*search_stats_extra)(FILE*);

void print_search_stats(FILE* stream) {
  if (!stream) return;
  char t[24];
  long secs = search_seconds();
  timestr(secs, t);
  std::fprintf(stream, "%s\n", "************************************************************");
  std::fprintf(stream, "* Total %9ld %8s %6ld n/s         %s        ", nodes, t, secs > 0 ? nodes / secs : 0,
               valstr(bestv[0]));
  fprint_move(stream, movelist[1]);
  std::fprintf(stream, "\n\n");
  if (hash_on) hash_stats();
  if (phash_on) pawnhash_stats();
  if (search_stats_extra) search_stats_extra(stream);
  long used = 0;
  for (auto& side : history)
    for (auto& from : side)
      for (uint32_t h : from) used += h != 0;
  std::fprintf(stream, "HISTORY: %ld Entries\n\n", used);
  std::fprintf(stream, "Principal Variation\n");
  for (int i = 0; i < PV_len[0]; i++) {
    std::fprintf(stream, " %2d: %s", i + 1, move_str(PV[0][i]));
    if (i % 6 == 5) std::fprintf(stream, "\n");
  }
  std::fprintf(stream, "\n");
  EVAL_COUNTS c = eval_counts();
  long total = c.normal + c.lazy + c.pruned + c.special;
  if (nodes > 0 && total > 0) {
    // p is one percent of the evaluations, at least 1. With 5000 in total p is 50, so 3000 normal
    // ones print as 60; below 200 in total p is 1 and the plain counts appear.
    long p = total / 100 > 1 ? total / 100 : 1;
    std::fprintf(stream, "Evaluations(%2ld.%02ld/node): normal %ld  lazy %ld prun %ld  elefin %ld\n", total / nodes,
                 (total % nodes) * 100 / nodes, c.normal / p, c.lazy / p, c.pruned / p, c.special / p);
  }
}

// eval_count includes the lazy exits, so they are taken off to leave the full runs.
EVAL_COUNTS eval_counts() { return {eval_count - lazy_count, lazy_count, pruned_count, elefin_count}; }

void clear_eval_counts() { eval_count = lazy_count = pruned_count = elefin_count = 0; }
