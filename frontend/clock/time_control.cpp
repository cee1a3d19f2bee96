/*
 * Keeps the time account of the game and derives the budget of a move from it. Outside UCI mode,
 * book_engine_move passes the time of a finished move to compute_avtime, which adds it to
 * total_time and spreads what is left of max_time over the moves still due. set_search_clock turns
 * the budget into the limits the search reads. The account is kept in seconds; the protocol budget
 * and the clocks of the interface are in centiseconds.
 */
#include "clock/time_control.h"

#include <climits>
#include <cstdint>
#include <ctime>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/run_flags.h"
#include "board/board.h"
#include "board/search_data.h"
#include "search/search_limits.h"
#include "shared/edition_hooks.h"
#include "shared/game_state.h"

// Above 0 a fixed number of seconds per move; 0 leaves the budget to the clock.
int abstimlimit;
// Move number that ends the current period; 0 means one period for all remaining moves.
int move_limit = 40;
int max_time;
int period_time;
int move_limit2 = 80;
int time_per_move;
int moves_expected = 50;
int reserve_moves = 2;
int total_time;
// Added to the real seconds of an engine move. A negative value therefore acts as an increment:
// with -5, a move of 12 seconds costs 7.
int operator_time;
int av_time = 60;
int ics_avtime = 6000;
int own_clock_cs;
int opp_clock_cs;
// -1 while no total is waiting, as 0 is a valid total. compute_avtime uses a sent total once and
// sets this back.
int new_total_time = -1;
int uci_movetime_cs;
int time_over_shown;

namespace {

// Products and quotients are taken in 64 bits and brought back into the int range.
int to_int(int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : int(v); }

}  // namespace

int best_move_time() { return best_found_time - move_start; }

void compute_avtime(int used) {
  int m = (zugnr + 1) / 2;
  log_printf("compute_avtime: used_time ist %ld, total_time %ld, new tt %ld\n", long(used), long(total_time),
             long(new_total_time));
  // 2. Moves left in the period; a finished period adds the next.
  if (move_limit == 0) {
    // The reserve is taken off here because the divisor n adds it again: with the initial 50 and
    // 2, cnt_moves is 48 and n is 50.
    cnt_moves = moves_expected - reserve_moves;
  } else {
    cnt_moves = move_limit - m;
    log_printf("move_limit %d, zugnr %d cnt_moves: %d\n", move_limit, zugnr, cnt_moves);
    if (cnt_moves <= 0) {
      // With "40Z/2h" at move 40, max_time goes from 7200 to 14400, move_limit from 40 to 80, and
      // cnt_moves is 40 again. A move_limit2 of 0 means no further move count: move_limit becomes
      // 0 and later calls take the branch for all remaining moves.
      max_time = to_int(int64_t(max_time) + period_time);
      if (move_limit2 == 0) {
        cnt_moves = moves_expected - reserve_moves;
        move_limit = 0;
      } else {
        move_limit += move_limit2;
        cnt_moves = move_limit2;
        time_per_move = period_time / move_limit2;
      }
      log_printf("cnt_moves %d, move_limit %d, max_time %ld, time_per_move %ld\n", cnt_moves, move_limit,
                 long(max_time), long(time_per_move));
    }
  }
  // 3. A clock total sent by the interface.
  if (new_total_time >= 0) {
    // Replaces our own sum before the time of this move is added below.
    total_time = new_total_time;
    log_printf("1 new total_time := %ld\n", long(total_time));
    new_total_time = -1;
  }
  // 4. The even share of the time left, rounded to the nearest second.
  total_time = to_int(int64_t(total_time) + used);
  int n = reserve_moves + cnt_moves;
  if (n < 1) n = 1;
  // Adding n / 2 rounds to the nearest: 299 seconds over 50 moves give 324 / 50 = 6, where plain
  // division gives 5.
  av_time = to_int((int64_t(max_time) - total_time + n / 2) / n);
  // 5. The protocol budget: the interface's clock when it is below our own bookkeeping.
  if (protocol_mode) {
    int r = to_int((int64_t(max_time) - total_time - 1) * 100);
    // Compared as unsigned, a negative r, from an overdrawn account, counts as huge, so the clock
    // of the interface is divided instead of a negative rest.
    ics_avtime = uint32_t(own_clock_cs) <= uint32_t(r) ? own_clock_cs / n : r / n;
    if (m < n) {
      log_printf("ics_avtime roh= %lu csec, zugnr= %d, moves_to_make %d\n", static_cast<unsigned long>(ics_avtime),
                 zugnr, n);
      // Early moves get up to half as much again, fading out as m nears n: 6000 csec at m = 10 and
      // n = 50 become 6000 + 6000 * 40 / 100 = 8400.
      ics_avtime = to_int(ics_avtime + int64_t(ics_avtime) * (n - m) / (2 * n));
    }
    log_printf("ics_avtime= %lu csec\n", static_cast<unsigned long>(ics_avtime));
  }
  if (time_control_on && !abstimlimit)
    log_printf("total_time= %ld, cnt_moves= %d, max_time= %ld, av_time= %ld\n", long(total_time), cnt_moves,
               long(max_time), long(av_time));
  // 7. Early moves get more.
  if (move_limit != 0)
    av_time = to_int(av_time + int64_t(cnt_moves) * av_time / (2 * int64_t(move_limit)));
  else if (moves_expected > m)
    av_time = to_int(av_time + int64_t(moves_expected - m) * av_time / (2 * int64_t(moves_expected)));
  // 8. Never a budget of nothing.
  if (av_time <= 0) av_time = 1;
  // 9. A protocol budget far below the seconds' budget is lifted.
  if (protocol_mode && av_time > 1 && (ics_avtime / 100 < av_time - 5 || ics_avtime < 10 * int64_t(av_time))) {
    // The two tests cover large and small budgets. With av_time 10, anything below 500 csec is
    // lifted to 1000; with av_time 3 the first test cannot hold for a budget of 0 or more, and the
    // second lifts values below 30 to 300.
    ics_avtime = to_int(100 * int64_t(av_time));
    log_printf("Korrektur ics_avtime %lu csec wg. av_time\n", static_cast<unsigned long>(ics_avtime));
  }
  // The value logged includes the addition for early moves: with 40 of 40 moves left, 180 seconds
  // become 180 + 40 * 180 / 80 = 270.
  if (time_control_on && !abstimlimit) log_printf("korr. av_time= %ld, move_limit= %d\n", long(av_time), move_limit);
}

void set_search_clock() {
  int unit = protocol_mode ? 100 : 1;
  allotted_time = protocol_mode ? ics_avtime : av_time;
  // A clock below 41 budgets' worth rounds the budget down to nothing, and the search would
  // stop before its first iteration with an unsearched move: a centisecond at least.
  if (protocol_mode && allotted_time < 1) allotted_time = 1;
  // Without a clock from the interface, the rest comes from our own account, converted to
  // centiseconds.
  if (protocol_mode)
    remaining_time = own_clock_cs > 0 ? own_clock_cs : to_int((int64_t(max_time) - total_time) * 100);
  else
    remaining_time = to_int(int64_t(max_time) - total_time);
  increment = operator_time < 0 ? to_int(-int64_t(operator_time) * unit) : 0;
  fixed_time = abstimlimit > 0 ? to_int(int64_t(abstimlimit) * unit) : 0;
  // Set last, so a move time given by UCI overrides the fixed seconds per move.
  if (uci_mode && uci_movetime_cs > 0) fixed_time = uci_movetime_cs;  // go movetime, below a second too
}

void book_engine_move(int real_secs, long cpu_now_ms, long cpu_start_ms, long cpu_search_ms) {
  time_over_shown = 0;
  if (time_control_on) log_printf("Av.Time= %ld Sec.\n", long(av_time));
  long cpu_move = (cpu_now_ms - cpu_start_ms) / 1000;
  long cpu_search = (cpu_now_ms - cpu_search_ms) / 1000;
  // A CPU clock that ran backwards gives no usable difference; the real seconds stand in for both
  // CPU times.
  if (cpu_now_ms < cpu_start_ms) {
    log_printf("newcpu= %ld, oldcpu= %ld, diff= %ld\n", cpu_now_ms, cpu_start_ms, cpu_now_ms - cpu_start_ms);
    cpu_move = cpu_search = real_secs;
  }
  if (!uci_mode) {
    log_printf("TotalTime= %ld, M-TotalTime= %ld\n", long(total_time), long(m_total_time));
    if (Partieende == GAME_RUNNING) {
      compute_avtime(to_int(int64_t(real_secs) + operator_time));
      // Tested after compute_avtime, since only then does total_time contain this move. Fixed
      // seconds per move have no total to overstep.
      if (total_time > max_time && time_control_on && !abstimlimit) {
        log_printf("Zeitueberschreitung !\n");
        display_hooks.show_message("COMPUTER UEBERSCHREITET ZEIT");
        time_over_shown = 1;
        edition_hooks.time_overstep();
      }
    } else {
      log_printf("Partieende ist %d, keine Zeiterhoehung!\n", Partieende);
    }
  }
  // CPU time is in whole seconds, so a search of less than one second has a divisor of 0 and is
  // logged with rate 0.
  long rate = nodes && cpu_search ? nodes / cpu_search : 0;
  log_printf("\n  It:%d CPU: %4ld Sek. %6ld nodes/Sek, %ld nodes, %ld reale Sek.\n", iteration - 1, cpu_move, rate,
             nodes, long(real_secs));
  if (swz)
    log_printf(" Best-Time: %ld:%02ld Iteration: %d\n", long(best_move_time()) / 60, long(best_move_time()) % 60,
               best_found_iteration);
  if (time_control_on && zugnr >= 2) {
    int moves = zugnr / 2 + Zugnr_Offset;
    if (moves > 0) log_printf("%6ld Sek. pro Zug Im Schnitt\n", long(total_time / moves));
  }
}
