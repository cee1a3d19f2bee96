/*
 * Turns one row of the time-control table into the variables of the clock: fixed seconds per move,
 * one period for the whole game, or a number of moves per period. The clock code reads these
 * values afterwards and moves them on as the game proceeds.
 */
#include "clock/level_table.h"

#include <climits>
#include <cstdint>

#include "base/game_record.h"
#include "base/log_streams.h"
#include "clock/mate_search.h"
#include "clock/time_control.h"
#include "search/search_limits.h"

LEVEL_ENTRY level_table[LEVEL_ROWS + 1] = {
    {"Abbruch", 0, 0},       {"60Z/5Min", 60, 5},     {"60Z/10Min", 60, 10}, {"60Z/15Min", 60, 15},
    {"60Z/30Min", 60, 30},   {"60Z/1h", 60, 60},      {"60Z/2h", 60, 120},   {"40Z/2h", 40, 120},
    {"all/5Min", 0, 5},      {"all/15Min", 0, 15},    {"all/30Min", 0, 30},  {"all/90Min", 0, 90},
    {"1Z/ 2Min", 1, 120},    {"1Z/15Min", 1, 900},    {"1Z/1h", 1, 3600},    {"unendlich", 1, 1073741823},
    {nullptr, 0, 0},
};

// Row 8 is "all/5Min", the time control unless another is chosen.
int level = 8;
int move_limit1;
int first_period_time;
int level_extra_seconds;
int level_increment;

namespace {
int to_int(int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v); }
}  // namespace

void set_level(int row) {
  if (row < 0 || row >= LEVEL_ROWS) return;
  const LEVEL_ENTRY& l = level_table[row];
  // Any valid row ends a mate search, so its depth limit and evaluator do not carry over into
  // timed play. A row out of range has returned before this and changes nothing.
  end_mate_search();
  if (l.moves == 1) {
    abstimlimit = l.time;
    time_control_on = 0;
    log_printf("level:= %d, abstimlimit= %ld Sek.\n", row, long(abstimlimit));
  } else if (l.moves == 0) {
    time_control_on = 1;
    abstimlimit = 0;
    move_limit = move_limit1 = 0;
    // max_time is compared with the time used since the game began, so time already used is added:
    // "all/5Min" after 100 used seconds, without extra seconds, gives 300 + 100 = 400.
    max_time = first_period_time = to_int(int64_t(l.time) * 60 + total_time + level_extra_seconds);
    av_time = max_time / 60;
    cnt_moves = 40;
    log_printf("ALLZeitlimit:= %ld Sek./Zug, max_time= %ld, cnt_moves= %d, total_time= %ld\n", long(av_time),
               long(max_time), cnt_moves, long(total_time));
  } else {
    abstimlimit = 0;
    move_limit1 = move_limit2 = l.moves;
    time_per_move = to_int(int64_t(l.time) * 60 / l.moves);
    // The period is rebuilt from whole seconds per move, so a remainder is lost: 40 moves in 1
    // minute give 1 second each and a period of 40. With 100 moves in 1 minute the share is 0, and
    // the full 60 seconds are kept instead of a period of nothing.
    if (time_per_move > 0) first_period_time = period_time = to_int(int64_t(time_per_move) * l.moves);
    else first_period_time = period_time = to_int(int64_t(l.time) * 60);
    av_time = time_per_move;
    max_time = first_period_time;
    move_limit = move_limit1;
    if (max_time < total_time) {
      max_time = period_time;
      move_limit = move_limit2;
    }
    node_minimum = 1024;
    int m = zugnr / 2 + Zugnr_Offset;
    cnt_moves = m > move_limit ? move_limit2 - m : move_limit - m;
    time_control_on = 1;
    log_printf("Zeitlimit := %ld Sek./Zug, max_time= %ld, cnt_moves= %d, total_time= %ld\n", long(av_time),
               long(max_time), cnt_moves, long(total_time));
  }
  if (av_time <= 0) av_time = 1;
}
