/*
 * Turns clock input into the shared time-control variables, either from protocol lines held in
 * ics_line or from questions at the console. A level line or the Z dialogue fills row 0 of
 * level_table. The interface's clocks arrive in centiseconds, while max_time, total_time and
 * m_total_time count whole seconds, so they are divided by 100 before being compared. A difference
 * is left as a corrected total in new_total_time or new_m_total_time. In Fritz mode the level line
 * continues through io_time by rewriting ics_line.
 */
#include "commands/level_commands.h"

#include <cstdio>
#include <cstring>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/run_flags.h"
#include "clock/level_table.h"
#include "clock/time_control.h"
#include "console/console_commands.h"
#include "console/display.h"
#include "game/engine_move.h"
#include "input/line_input.h"
#include "search/search_limits.h"
#include "search/search_vars.h"
#include "shared/game_state.h"

namespace {

// Ranges that keep every product of the clock inside an int.
constexpr long MAX_LEVEL_MOVES = 999;
constexpr long MAX_LEVEL_MINUTES = 99999;
// At both maxima a level gives 99999 * 6000 + 59999 * 100 = 605993900 centiseconds, still below
// MAX_CLOCK_CS and inside a 32-bit int.
constexpr long MAX_EXTRA_SECONDS = 59999;
constexpr long MAX_INCREMENT = 9999;
constexpr long MAX_CLOCK_CS = 999999999;
constexpr long MAX_MOVE_SECONDS = 9999999;
constexpr long MAX_OPERATOR_SECONDS = 3600;
constexpr int64_t NO_NODE_LIMIT = 134217727;
constexpr int ALL_MOVES_SHORT_CS = 18000;
constexpr int ALL_MOVES_VERY_SHORT_CS = 6000;

long clamp(long v, long lo, long hi) { return v < lo ? lo : v > hi ? hi : v; }

// The number after the command word of ics_line, in lo..hi; false when there is none.
bool line_number(const char* name, long lo, long hi, long* out) {
  char word[16];
  long v = 0;
  int n = std::sscanf(ics_line, "%15s %ld", word, &v);
  // sscanf returns a negative count for an empty line, so testing for exactly 2 catches that as
  // well as a missing number. *out is then left unset and the caller must not use it.
  if (n != 2) {
    log_printf("Problem bei %s sscanf, n= %d\n", name, n);
    return false;
  }
  *out = clamp(v, lo, hi);
  return true;
}

// Moves left to the control in force, as set_level counts them.
void count_moves_left() {
  int m = zugnr / 2 + Zugnr_Offset;
  cnt_moves = m > move_limit ? move_limit2 - m : move_limit - m;
}

// Accepts both forms of the line. "level 40 5:30 0" has a colon and yields 40 moves, 5 minutes, 30
// extra seconds and increment 0, six fields with the colon; "level 40 5 0" yields four. A short
// line is only logged, and the fields not read keep their zeros.
void level_line() {
  level = 0;
  level_extra_seconds = 0;
  log_printf("ICS-Level = %.*s\n", int(std::strcspn(ics_line, "\r\n")), ics_line);
  char word[16];
  long moves = 0, minutes = 0, extra = 0, inc = 0;
  char colon = 0;
  if (std::strchr(ics_line, ':')) {
    int n = std::sscanf(ics_line, "%15s %ld %ld%c%ld %ld", word, &moves, &minutes, &colon, &extra, &inc);
    if (n != 6) log_printf("Problem bei sscanf:, n= %d\n", n);
  } else {
    int n = std::sscanf(ics_line, "%15s %ld %ld %ld", word, &moves, &minutes, &inc);
    if (n != 4) log_printf("Problem bei sscanf, n= %d\n", n);
  }
  moves = clamp(moves, 0, MAX_LEVEL_MOVES);
  minutes = clamp(minutes, 0, MAX_LEVEL_MINUTES);
  level_extra_seconds = int(clamp(extra, 0, MAX_EXTRA_SECONDS));
  level_increment = int(clamp(inc, 0, MAX_INCREMENT));
  level_table[0].moves = int(moves);
  level_table[0].time = int(minutes);
  // Row 0 has to be filled before this call, which puts that row in force.
  set_level(0);
  char text[96];
  std::snprintf(text, sizeof text, "Level 0 ist %ld Minuten fuer %d Zuege, Incr. %d", minutes, int(moves),
                level_increment);
  log_printf("%s\n", text);
  std::printf("%s\n", text);
  std::fflush(stdout);
  if (fritz_mode) {
    // io_time reads its number from ics_line, so the level line is overwritten here; its fields
    // must have been parsed by now. 5:30 becomes "time 33000".
    std::snprintf(ics_line, sizeof ics_line, "time %ld\n", minutes * 6000 + level_extra_seconds * 100L);
    io_time();
  } else {
    // Until the interface sends "time", the engine's clock is the level's.
    own_clock_cs = int(clamp(minutes * 6000 + level_extra_seconds * 100L, 0, MAX_CLOCK_CS));
  }
  compute_avtime(0);
}

// The menu over a cleared screen; the choice clears it again and redraws board and clocks.
void level_menu() {
  io_clear_screen();
  display_hooks.show_levels();
  int row = -1;
  do ICS_input("gib Level : ", "%d", &row, sizeof row);
  while (row < 0 || row >= LEVEL_ROWS);
  // Row 0 leaves the level in force as it is; the other rows are applied.
  if (row != 0) {
    level = row;
    set_level(row);
  }
  io_bd();
}

}  // namespace

void io_level() {
  if (protocol_mode) level_line();
  else level_menu();
}

// Compares the interface's clock with the engine's own count. With max_time 300 and total_time 100
// the engine expects 200 seconds left; "time 15000" says 150, so new_total_time becomes 300 - 150
// = 150. A line without a number changes nothing.
void io_time() {
  long cs;
  if (!line_number("time", 0, MAX_CLOCK_CS, &cs)) return;
  own_clock_cs = int(cs);
  long r = cs / 100;
  log_printf("ICS remaining= %ld, max_time= %ld, total_time= %ld\n", r, long(max_time), long(total_time));
  log_printf("ics_moveno %d, move_limit1 %d, move_limit2 %d\n", ics_moveno, move_limit1, move_limit2);
  // Right at a time control the interface's clock is not taken over.
  if (r != long(max_time) - total_time && ics_moveno != move_limit1 && ics_moveno != 2 * move_limit1) {
    new_total_time = int(clamp(long(max_time) - r, 0, MAX_CLOCK_CS));
    log_printf("new_total_time korrigiert: %ld\n", long(new_total_time));
  }
  if (fritz_mode) fritz_time_pending = new_total_time;
}

void io_otim() {
  long cs;
  if (!line_number("otime", 0, MAX_CLOCK_CS, &cs)) return;
  opp_clock_cs = int(cs);
  long r = cs / 100;
  log_printf("ICS Oremaining= %ld, max_time= %ld, m_total_time= %ld\n", r, long(max_time), long(m_total_time));
  if (r != long(max_time) - m_total_time) {
    new_m_total_time = int(clamp(long(max_time) - r, 0, MAX_CLOCK_CS));
    log_printf("new_m_total_time korrigiert: %ld\n", long(new_m_total_time));
  }
  // Against a fast opponent in an all-moves game the engine plays on half its clock.
  unsigned own = unsigned(own_clock_cs), opp = unsigned(opp_clock_cs);
  if (level_table[0].moves == 0) {
    bool halve;
    // own < opp has to come before opp - own, because the values are unsigned and the difference
    // would wrap. With own 10000 and opp 16000 the gap of 6000 exceeds half of own, so the clock
    // is halved to 5000. With 5000 against 7000 this test fails, but the one below still halves.
    if (own < ALL_MOVES_SHORT_CS && (own / 100 + 60 < unsigned(r) || (own < opp && opp - own > own / 2))) halve = true;
    else halve = own + 500 < opp && own < ALL_MOVES_VERY_SHORT_CS;
    if (halve) {
      own /= 2;
      own_clock_cs = int(own);
      new_total_time = int(clamp(long(max_time) - long(own / 100), 0, MAX_CLOCK_CS));
      log_printf("new_total_time korrigiert: %ld, wg. schnellem Gegner\n", long(new_total_time));
    }
  }
  // Half of the clock as it stands after a possible halving, in centiseconds: 5000 gives 2500. The
  // floor of 1 keeps a nearly empty clock from producing 0.
  maxzgz = own / 2 > 0 ? int(own / 2) : 1;
}

void io_abstim() {
  long secs = 0;
  ICS_input("absolute Zeit pro Zug in Sek (>= 3)? ", "%ld", &secs, sizeof secs);
  abstimlimit = int(clamp(secs, 0, MAX_MOVE_SECONDS));
  if (abstimlimit == 0) node_minimum = NO_NODE_LIMIT;
  log_printf("Abs.Zeitlimit := %ld Sek./Zug\n", long(abstimlimit));
  time_control_on = 0;
  level = 0;
  // Looks for a menu row of one move in exactly this time, so that level names it. Without a match
  // level stays 0; with several the last one wins.
  for (int row = 1; row < LEVEL_ROWS; row++)
    if (level_table[row].moves == 1 && level_table[row].time == abstimlimit) level = row;
}

// Works as a toggle: with a time control running it only switches that off, and a second call asks
// for a new one. The fixed time per move is dropped in both cases.
void io_Z() {
  abstimlimit = 0;
  if (time_control_on) {
    time_control_on = 0;
    char text[64];
    std::snprintf(text, sizeof text, "ZeitLimit aus, Fnodel ist %ld", long(node_minimum));
    display_hooks.show_message(text);
    log_printf("%s\n", text);
    return;
  }
  operator_time = int(ask_number("Bedienerzeit pro Zug in Sek (>= 0)? ", 0, MAX_OPERATOR_SECONDS));
  // The upper bound is 9999999 / 999 = 10010 seconds, so the product with up to 999 moves stays
  // inside an int.
  av_time = time_per_move = int(ask_number("1.Zeit pro Zug in Sek (>= 3)? ", 3, MAX_MOVE_SECONDS / MAX_LEVEL_MOVES));
  move_limit1 = int(ask_number("1.Zeitkontrolle bei Zug (>= 3)? ", 3, MAX_LEVEL_MOVES));
  int t2 = int(ask_number("2.Zeit pro Zug in Sek (>= 3)? ", 3, MAX_MOVE_SECONDS / MAX_LEVEL_MOVES));
  char prompt[64];
  std::snprintf(prompt, sizeof prompt, "2.Zeitkontrolle bei Zug (>= %d)? ", move_limit1);
  move_limit2 = int(ask_number(prompt, move_limit1, 2 * MAX_LEVEL_MOVES));
  first_period_time = av_time * move_limit1;
  // From here on move_limit2 is the length of the second period, not a move number. Controls at
  // moves 40 and 60 with 120 and 60 seconds per move give 4800 seconds for the first period, then
  // 20 moves and 1200 seconds.
  move_limit2 -= move_limit1;
  // Equal controls leave a second period of 0 moves; it then gets the time of one move instead of
  // 0.
  period_time = move_limit2 ? t2 * move_limit2 : t2;
  max_time = first_period_time;
  move_limit = move_limit1;
  // When more time is already used than the first period holds, the second period is the one in
  // force.
  if (first_period_time < total_time) {
    max_time = period_time;
    move_limit = move_limit2;
  }
  node_minimum = 1024;
  if (total_time != 0) {
    std::snprintf(prompt, sizeof prompt, "TotalTime (%ld Sek = %ld:%ld) : ", long(total_time), long(total_time / 60),
                  long(total_time % 60));
    total_time = int(ask_number(prompt, 0, MAX_MOVE_SECONDS));
  }
  count_moves_left();
  time_control_on = 1;
  level = 0;
  // Row 0 counts minutes, as the level line fills it.
  level_table[0].moves = move_limit;
  level_table[0].time = max_time / 60;
  log_printf("Zeitlimit := %ld Sek./Zug, max_time= %ld, cnt_moves= %d, total_time= %ld\n", long(av_time),
             long(max_time), cnt_moves, long(total_time));
}

void io_optim() {
  operator_time = int(ask_number("Bedienerzeit pro Zug in Sek (>= 0)? ", 0, MAX_OPERATOR_SECONDS));
}

// The increment is taken off the operator time, which may become negative: operator time 2 and
// increment 5 leave -3. Repeated calls add up, whereas io_optim sets the value afresh.
void io_fischer() {
  long inc = ask_number("Fischerzeit pro Zug in Sek (>= 0)? ", 0, MAX_OPERATOR_SECONDS);
  operator_time = int(clamp(operator_time - inc, -MAX_OPERATOR_SECONDS, MAX_OPERATOR_SECONDS));
}
