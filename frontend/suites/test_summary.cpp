/*
 * Writes a test-suite report: a header, a result line for each position and closing totals with
 * the ratings that fit the suite. open_summary clears the statistics and takes the suite kind from
 * the command file's name. After a search, summary_keep_root_moves stores the root order, and
 * summary_position_line then uses it up along with the last move, the targets and the times.
 * summary_totals prints the sums and closes the file. The calls share the variables below, and a
 * null summary_file turns the position and totals calls into no-ops.
 */
#include "suites/test_summary.h"

#include <cstdint>
#include <cstring>
#include <ctime>

#include "base/data_files.h"
#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/time_utils.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/search_data.h"
#include "clock/time_control.h"
#include "eval/pawn_hash.h"
#include "game/engine_move.h"
#include "notation/target_moves.h"
#include "positions/position_source.h"
#include "search/hash_table.h"
#include "search/search_driver.h"
#include "search/search_limits.h"
#include "shared/edition_hooks.h"
#include "shared/game_state.h"
#include "shared/machine_info.h"
#include "shared/run_mode.h"
#include "suites/summary_scores.h"

FILE* summary_file;
int solve_time;
char summary_line[SUMMARY_LINE_SIZE];

namespace {

constexpr int RANKED_MOVES = 5;  // root moves kept for the line: the best and four more

int kind;                      // suite kind of the open summary
char summary_name[NAME_SIZE + 8];
int64_t best_times[BEST_TIMES];
// Nonzero until the column titles are written; they wait for the first position line, so a summary
// without positions has no titles.
int header_pending;
int position_score;            // points of the current position
// Index 0 is the best move, so the move of rank r is at r - 1.
MOVE ranked[RANKED_MOVES];     // the final root order of the last search
int ranked_count;
int root_searched, root_legal;  // root moves the last search searched, and the legal ones

// The statistics rows: each total grows by its source after every position line.
struct STAT_ROW {
  int64_t total;
  // Reads the current value of a global when the row is summed, so solve_time, position_score and
  // position_points must be final by then.
  int64_t (*source)();
};
// These are indexes into stats; the order here and the order of the initialisers must stay the
// same.
enum { NODE_SUM, TIME_SUM, BEST_SUM, SOLVE_SUM, POINT_SUM, POSSIBLE_SUM, STAT_ROWS };
STAT_ROW stats[STAT_ROWS] = {
    {0, [] { return int64_t(last_search_nodes); }},
    {0, [] { return int64_t(total_time); }},
    {0, [] { return int64_t(best_move_time()); }},
    {0, [] { return int64_t(solve_time); }},
    {0, [] { return int64_t(position_score); }},
    {0, [] { return int64_t(position_points); }},
};

int now() { return int(std::time(nullptr)); }

void report(const char* format, const char* name) {
  char text[NAME_SIZE + 64];
  std::snprintf(text, sizeof text, format, name);
  show_and_log_line(text);
}

// m:ss of a number of seconds.
void minutes(char* out, size_t size, int64_t secs) {
  // Minutes are not carried into hours: 3725 seconds appear as 62:05.
  std::snprintf(out, size, "%2ld:%02ld", long(secs / 60), long(secs % 60));
}

void write_header() {
  FILE* f = summary_file;
  std::fprintf(f, "%s\n", summary_name);
  std::fprintf(f, "%s %s auf %s %s unter %s %s", program_name, version_text, machine_name, processor_name, system_name,
               system_version);
  std::fprintf(f, "\n");
  char when[CALENDAR_TEXT_SIZE];
  calendar_text(game_start_time, when);
  std::fprintf(f, "%s\n", when);
  if (hash_on) std::fprintf(f, " Hash %d", hashsize_idx);
  if (phash_on) std::fprintf(f, " PHash %d ", phashsize_idx);
  edition_hooks.summary_header(f);
  std::fprintf(f, "\n");
  // summary_line holds at most 131 characters, so two rows of 69 show all of it.
  if (summary_line[0]) {
    std::fprintf(f, "Modif.: %-69.69s\n", summary_line);
    if (std::strlen(summary_line) > 69) std::fprintf(f, "        %-69.69s\n", summary_line + 69);
  }
  std::fflush(f);
}

// Step 6 of the position line: the solution columns; true when the position is solved.
bool write_solution(FILE* f, MOVE played, int* remembered, char* points_text, size_t text_size) {
  // With moves to avoid, the position counts as solved until the played move matches one of them;
  // with moves to find, it counts as unsolved until a match. The index of a found move goes to
  // remembered, otherwise 0 stays and the first target is shown.
  bool solved = target_avoid != 0;
  *remembered = 0;
  int count = seeked_movcnt < MAX_TARGET_MOVES ? seeked_movcnt : MAX_TARGET_MOVES;
  for (int i = 0; i < count; i++) {
    if (movcmp(&target_moves[i], &played) != 0) continue;
    solved = !target_avoid;
    if (solved) *remembered = i;
    break;
  }
  std::fputc(target_avoid ? '?' : ' ', f);
  if (solved) {
    std::fprintf(f, "%s ok    ", move_str(target_moves[*remembered]));
    // Replaces the caller's default: what counts is the moment the best move was found, not the
    // length of the whole search.
    solve_time = best_found_time - move_start;
    if (solve_time < 0) solve_time = 0;
    // SUITE_BK scores in hundredths, so its 100 points are printed as "1.00".
    position_score = int(solved_points(kind, position_points, solve_time, abstimlimit));
    if (kind == SUITE_BK) std::snprintf(points_text, text_size, "1.00");
    else std::snprintf(points_text, text_size, "%3ld", long(position_score));
    if (kind == SUITE_BT || kind == SUITE_KAUFMN || kind == SUITE_BTNEU) enter_best_time(best_times, solve_time);
    return true;
  }
  // Unsolved lines show the target first and then the move played.
  fprint_move(f, target_moves[*remembered]);
  fprint_move(f, played);
  std::snprintf(points_text, text_size, " - ");
  // The solution found as the 2nd, 3rd or 4th root move still gives part of a point.
  if (kind == SUITE_BK && !target_avoid) {
    // Rank 1 is left out, as the best move was already compared as the played one. The first hit
    // ends the loop, so the best rank counts; from and to squares alone decide. A target at rank 3
    // gives 33, printed as "0.33".
    for (int rank = 2; rank <= 4 && rank <= ranked_count; rank++) {
      bool hit = false;
      for (int i = 0; i < count; i++)
        hit |= move_from(ranked[rank - 1]) == move_from(target_moves[i]) &&
               move_to(ranked[rank - 1]) == move_to(target_moves[i]);
      if (!hit) continue;
      position_score = int(rank_points(rank));
      std::snprintf(points_text, text_size, "%ld.%02ld", long(position_score / 100), long(position_score % 100));
      break;
    }
  }
  return false;
}

void close_summary() {
  // ferror has to be asked before fclose, which ends the stream. fclose may fail too when it
  // writes out the buffer, so both results count.
  bool failed = std::ferror(summary_file) != 0;
  if (std::fclose(summary_file) != 0) failed = true;
  // Cleared on failure as well, because the stream may not be used after fclose.
  summary_file = nullptr;
  if (failed) report("Fehler beim Schreiben von %s", summary_name);
}

}  // namespace

void append_summary(const char* text) {
  // A text is taken whole or not at all: behind 130 characters a text of one character still fits,
  // one of two is dropped.
  if (std::strlen(summary_line) + std::strlen(text) < SUMMARY_LINE_SIZE)
    std::strncat(summary_line, text, SUMMARY_LINE_SIZE - std::strlen(summary_line) - 1);
}

void drop_summary() {
  if (summary_file) close_summary();
}

FILE* open_summary() {
  // 1.-2. Statistics, the name and the kind.
  for (STAT_ROW& r : stats) r.total = 0;
  // Cleared first, so that the setting of an earlier suite does not carry over to a suite of
  // another kind.
  stop_at_solution = 0;
  // Without a command file the default name leads to "summary.sum".
  if (!cmd_file_name[0]) std::snprintf(cmd_file_name, sizeof cmd_file_name, "summary.mrk");
  kind = summary_file_name(cmd_file_name, summary_name, sizeof summary_name);
  if (kind == SUITE_KAUFMN) stop_at_solution = 1;
  // 3. The file and its header.
  summary_file = std::fopen(summary_name, "w");
  if (!summary_file) {
    report("can't open %s", summary_name);
    stop_at_solution = 0;
    return nullptr;
  }
  write_header();
  // 4.-5.
  header_pending = 1;
  // The list starts filled with the time limit, so its sum always covers 15 entries. With a limit
  // of 300 and 12 faster solutions, the three left over add 900 seconds. Equal values also give
  // the ascending order that enter_best_time needs.
  for (int64_t& t : best_times) t = (kind == SUITE_BT || kind == SUITE_KAUFMN || kind == SUITE_BTNEU) ? abstimlimit : 0;
  ranked_count = 0;
  return summary_file;
}

void summary_keep_root_moves(int searched, int legal) {
  root_searched = searched;
  root_legal = legal;
  // The smaller of mvtot and RANKED_MOVES, never negative: 3 root moves give 3, 30 give 5. A move
  // made without a search keeps none.
  ranked_count = searched <= 0 ? 0 : mvtot < RANKED_MOVES ? (mvtot > 0 ? mvtot : 0) : RANKED_MOVES;
  // movelist is read from entry 1, ranked is filled from 0.
  for (int i = 0; i < ranked_count; i++) ranked[i] = movelist[i + 1];
}

void summary_position_line() {
  FILE* f = summary_file;
  if (!f) return;
  MOVE played = last_game_move;
  // 1. Times and points.
  int real = now() - move_start;
  // The system clock may be set back during the search.
  if (real < 0) real = 0;
  // The default for a position not solved: the full time limit, or the real time when the depth
  // was limited or no time limit is set. write_solution overwrites it for a solved one.
  solve_time = max_it < MAX_PLY || abstimlimit <= 0 ? real : abstimlimit;
  position_score = 0;
  char points_text[16] = "";
  // 2.-4.
  if (header_pending) {
    std::fprintf(f, "  No   Loesng  Zug      Wert  Stllngn   n/s   Tf/Ast    Sek. it  best  LsZt Pkt.\n\n");
    header_pending = 0;
  }
  // Sets the possible points in the same hundredths as the score, so the percentage comes out
  // right: 100 + 50 + 0 of 300 is 50%.
  if (kind == SUITE_BK) position_points = 100;
  if (position_number > 0) std::fprintf(f, "%4d: ", position_number);
  else std::fprintf(f, "%4s: ", position_label);
  // 5.-6.
  int remembered = 0;
  // Without targets the points column stays empty and the score 0, yet the position still enters
  // the totals.
  if (seeked_movcnt <= 0) {
    std::fprintf(f, " -----  ");
    fprint_move(f, played);
  } else {
    write_solution(f, played, &remembered, points_text, sizeof points_text);
  }
  // 7. The rest of the line.
  char best[16], solve[16];
  minutes(best, sizeof best, best_move_time() > 0 ? best_move_time() : 0);
  minutes(solve, sizeof solve, solve_time);
  // The speed below divides by whole seconds; a search of less than one second shows 0.
  long nodes_used = last_search_nodes;
  std::fprintf(f, " %s %9ld %6ld %2d/%2d(%2d) %4ld %2d %s %s %3s\n", valstr(last_value), nodes_used,
               real > 0 ? nodes_used / real : 0L, displayed_depth, root_searched, root_legal, long(real), best_found_iteration,
               best, solve, points_text);
  // 8. The totals.
  for (STAT_ROW& r : stats) r.total += r.source();
  // 9. The other solution moves.
  int count = seeked_movcnt < MAX_TARGET_MOVES ? seeked_movcnt : MAX_TARGET_MOVES;
  // The target at index remembered already stands in the main line, so it is skipped here.
  for (int i = 0; i < count; i++)
    if (i != remembered) std::fprintf(f, "      %c%s\n", target_avoid ? '?' : ' ', move_str(target_moves[i]));
  // 10.
  if (std::fflush(f) != 0) report("Fehler beim Schreiben von %s", summary_name);
  log_printf("Hitparade der besten Zuege:\n");
  for (int i = 0; i < ranked_count; i++) log_printf("%d.Zug: %s\n", i + 1, move_str(ranked[i]));
  // Used up, so a later move without a search does not show this position's ranking.
  ranked_count = root_searched = root_legal = 0;
}

void summary_totals() {
  FILE* f = summary_file;
  if (!f) return;
  int64_t t = stats[SOLVE_SUM].total, time_sum = stats[TIME_SUM].total, points = stats[POINT_SUM].total;
  int64_t possible = stats[POSSIBLE_SUM].total, node_sum = stats[NODE_SUM].total;
  // 1.-3.
  log_printf("fclose_summary: summary_time ist %ld, summary_totpoints=%ld\n", long(time_sum), long(possible));
  // Hours, minutes and seconds are split from one sum: 3725 seconds give 1:02:05.
  std::fprintf(f, "\n        %ld Stlng  %4ld n/s  %ld Sek. %ld:%02ld:%02ld   %ld Sek. best\n", long(node_sum),
               long(time_sum ? node_sum / time_sum : 0), long(time_sum), long(time_sum / 3600), long(time_sum / 60 % 60),
               long(time_sum % 60), long(stats[BEST_SUM].total));
  // This sum contains the default solve times of unsolved positions as well.
  std::fprintf(f, "\n        %ld:%02ld:%02ld Loesezeit  ", long(t / 3600), long(t / 60 % 60), long(t % 60));
  // 4. Points.
  if (kind == SUITE_BK) std::fprintf(f, "%ld.%2.2ld Punkte  ", long(points / 100), long(points % 100));
  else std::fprintf(f, "%ld Punkte von %ld  ", long(points), long(possible));
  std::fprintf(f, "%ld%% ", long(percentage(points, possible)));
  // 5.-7. Ratings.
  int64_t best_sum = 0;
  for (int64_t b : best_times) best_sum += b;
  if (kind == SUITE_BS2830) std::fprintf(f, "\n\t%4ld BS2830-ELO-punkte, %4ld BS2830-k", long(bs2830_elo(t)), long(bs2830_k(t)));
  if (kind == SUITE_BT || kind == SUITE_BTNEU) {
    std::fprintf(f, "\n\t%4ld BT-ELO-punkte", long(bt_elo(kind, t)));
    // Capped to match the list of best times, which has 15 entries.
    int64_t tp = points < 15 ? points : 15;
    std::fprintf(f, "\n\tKaufman-Wertung: T=%ld, S=%ld Sek., %ld ELO\n", long(tp), long(best_sum),
                 long(kaufman_bt(kind, tp, best_sum)));
  }
  if (kind == SUITE_KAUFMN)
    std::fprintf(f, "\n\tKaufman-Wertung: T=%ld Sek., %ld ELO\n", long(best_sum), long(kaufman_test(best_sum)));
  // 8.
  std::fprintf(f, "\n");
  // Also sets summary_file to null, so a second call returns at once.
  close_summary();
  // Later searches should not end early because this suite asked for it.
  stop_at_solution = 0;
}
