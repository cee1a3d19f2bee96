/*
 * Carries out the line commands, mostly by changing globals that the clock, the search and the
 * output code share. In protocol mode arguments are scanned out of ics_line, which still holds the
 * line as it came, command word included. Replies are flushed at once, because stdout is buffered
 * when it goes to a pipe and the interface would otherwise wait. io_analyze and io_exit work as a
 * pair through autoana.
 */
#include "xboard/xboard_commands.h"

#include <cstdio>
#include <cstring>

#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/value_text.h"
#include "board/search_data.h"
#include "clock/level_table.h"
#include "clock/time_control.h"
#include "game/game_result.h"
#include "input/line_input.h"
#include "search/hash_table.h"
#include "search/search_limits.h"
#include "search/search_output.h"
#include "search/search_vars.h"
#include "search/work_schedule.h"
#include "shared/game_state.h"
#include "shared/run_mode.h"
#include "uci/uci_options.h"
#include "worker/worker_link.h"

int own_rating, opp_rating;

namespace {

constexpr int INFINITE_LEVEL = 15;
constexpr long MAX_WORK_HOURS = 24;

// io_name scans up to 131 characters and the closing zero needs one more, so NAME_SIZE must be at
// least 132.
static_assert(OPPONENT_NAME_CHARS < NAME_SIZE);
static_assert(RESULT_TEXT_SIZE == 64, "the result scan below reads at most 63 characters");

void log_result() {
  log_printf("ICS Result: %s\n", result_text);
  report_ics_result();
}

}  // namespace

void io_name() {
  if (!protocol_mode) {
    ICS_input("wie heisst du: ", "all", opponent_name, OPPONENT_NAME_CHARS + 1);
    cut_newline(opponent_name);
    return;
  }
  char word[16];
  std::sscanf(ics_line, "%15s %131s", word, opponent_name);
  opponent_is_computer = swcomputer;
  // The computer mark counts for one name line: it is moved over and cleared, so a later opponent
  // does not inherit it.
  swcomputer = 0;
  log_printf("ICS Opponent %s %s\n", opponent_name, opponent_is_computer ? "(C)" : "");
  moves_expected = opponent_is_computer ? 40 : 30;
  log_printf("moves to make := %d\n", moves_expected);
}

void io_rating() {
  if (!protocol_mode) return;
  char word[16];
  // A number missing from the line leaves its variable as it was: with 1800 alone, only own_rating
  // changes.
  std::sscanf(ics_line, "%15s %d %d", word, &own_rating, &opp_rating);
  log_printf("ICS Rating: Mirkol %d Opponent %d\n", own_rating, opp_rating);
}

void io_result() {
  if (!protocol_mode) return;
  char word[16];
  std::sscanf(ics_line, "%15s %63s", word, result_text);
  log_result();
}

void io_game_result() {
  if (!protocol_mode) return;
  // The result is the first word here, so no command word is skipped as in io_result.
  std::sscanf(ics_line, "%63s", result_text);
  log_result();
}

void io_white() { board.rbtm = WHITE; }

void io_black() { board.rbtm = BLACK; }

void io_analyze() {
  autoana = 1;
  permbrain = 0;
  set_level(INFINITE_LEVEL);
  swre = 0;
  log_printf("io_analyze: swre ist %d\n", swre);
}

void io_exit() {
  log_printf("io_exitanalyze\n");
  // Without a running analysis nothing is restored, so a stray exit leaves the level, permbrain
  // and swre alone.
  if (!autoana) {
    log_printf("received exit out off analyze\n");
    return;
  }
  autoana = 0;
  if (pb_allowed) permbrain = 1;
  PV_len[0] = 0;
  // The level in force before the analysis: row 0 after a level line.
  set_level(level);
  swre = 1;
  log_printf("io_exitanalyze: swre ist %d\n", swre);
}

void io_dot() {
  log_printf("received .\n");
  std::printf("stat01: 1234 1000 1 5 30\n");
  std::fflush(stdout);
  log_printf("io_refreshanalyze: swre ist %d\n", swre);
}

void io_protover() {
  if (!protocol_mode || uci_mode) return;
  int major, minor;
  get_version(&major, &minor);
  // SIGINT is ignored in the line modes; the command nps is not known.
  std::printf("feature myname=\"Mirkol %d.%02d\" variants=\"normal\" ping=1 sigint=0 nps=0 done=1\n", major, minor);
  std::fflush(stdout);
  log_printf("-> feature done=1\n");
}

void io_ping() {
  if (!protocol_mode || uci_mode) return;
  // The number after the word, as it came: an optional sign and digits.
  const char* p = ics_line + std::strspn(ics_line, " \t");
  p += std::strcspn(p, " \t\r\n");
  p += std::strspn(p, " \t");
  // For "ping -12" sign is 1, digits 2 and end 3, only blanks follow, and "pong -12" goes out. For
  // "ping 4x" the x is left over and the error line is sent. The number is copied as text and not
  // converted, so a large one cannot overflow.
  size_t sign = *p == '-' ? 1 : 0;
  size_t digits = std::strspn(p + sign, "0123456789");
  size_t end = sign + digits;
  bool ok = digits > 0 && std::strspn(p + end, " \t\r\n") == std::strlen(p + end);
  if (ok) std::printf("pong %.*s\n", int(end), p);
  else std::printf("Error (ping without a number): %.*s\n", int(std::strcspn(ics_line, "\r\n")), ics_line);
  std::fflush(stdout);
}

void io_post() { post = 1; }

void io_nopost() { post = 0; }

void io_hard() {
  if (pb_allowed) permbrain = 1;
}

void io_easy() { permbrain = 0; }

void io_hc() {
  long mb = 0;
  // Asks again until the size lies in 1 to UCI_HASH_MAX; the cast to int below relies on that
  // bound.
  do ICS_input("Hashsize in MB:", "%ld", &mb, sizeof mb);
  while (mb < 1 || mb > UCI_HASH_MAX);
  // As for the UCI option Hash: the old table goes, the new one is built, a worker follows.
  rebuild_hash_tables(int(mb * 1000));
}

void io_work() {
  // Starts out of range because 0 hours is an accepted answer.
  long hours = -1;
  do ICS_input("Arbeitszeit in Stunden:", "%ld", &hours, sizeof hours);
  while (hours < 0 || hours > MAX_WORK_HOURS);
  start_work_schedule(hours);
}
