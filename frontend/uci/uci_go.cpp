// uci_go: the words of a "go" line turned into the limits and the clock of the next search.
#include "uci/uci_go.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/key_input.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "clock/mate_search.h"
#include "clock/time_control.h"
#include "input/line_input.h"
#include "search/search_driver.h"
#include "search/search_limits.h"
#include "search/search_output.h"
#include "search/search_vars.h"
#include "system/input_thread.h"
#include "uci/uci_link.h"

namespace {

// The largest int, used where nodes or time are to be unlimited.
constexpr int NO_LIMIT = 2147483647;
constexpr int MAX_DEPTH = MAX_PLY - 1;  // max_it = depth + 1 stays within the ply arrays
constexpr int MAX_MATE = MAX_PLY / 2;   // 2 m plies stay within them
constexpr const char* PREFIX = "uci_go: ";
constexpr const char* BLANKS = " \t\r\n";

// The number in word, clamped to lo..hi; false when word is no number.
bool number_of(const char* word, long lo, long hi, int* out) {
  // A missing word arrives here as null. Digits followed by other characters still count, so "12x"
  // gives 12. strtol returns its extreme value on overflow, and clamping happens before the
  // conversion to int, so large numbers end at hi.
  if (!word) return false;
  char* end;
  errno = 0;
  long v = std::strtol(word, &end, 10);
  if (end == word) return false;
  if (v < lo) v = lo;
  if (v > hi) v = hi;
  *out = int(v);
  return true;
}

// The legal move of the game position written as text, or 0.
MOVE legal_move_of(const char* text) {
  MOVE m;
  coord_to_intern(text, &m);
  // Refuses squares outside 0..63 before the legal moves are consulted.
  if (move_from(m) >= 64 || move_to(m) >= 64) return 0;
  return legal_entry_of(m);
}

// "searchmoves": every further word of the line that is a legal move.
void take_searchmoves(char** save) {
  // Takes the rest of the line: words that are no legal move are logged and skipped, and a limit
  // written behind the moves is not read as one.
  gen_game_moves();
  char shown[INPUT_LINE_SIZE] = "Nur ";
  while (char* w = strtok_r(nullptr, BLANKS, save)) {
    MOVE m = legal_move_of(w);
    if (!m) {
      log_printf("%sno legal move <%s>\n", PREFIX, w);
      continue;
    }
    if (restrict_count >= LIST_SIZE) continue;
    restrict_list[restrict_count++] = int(m);
    // The 2 stands for the blank and the terminator.
    if (std::strlen(shown) + std::strlen(w) + 2 < sizeof shown) {
      std::strcat(shown, w);
      std::strcat(shown, " ");
    }
  }
  if (ucidebug) display_hooks.show_message(shown);
}

void set_clock(int wtime, int btime, int winc, int binc, int movestogo) {
  // Clocks come in by colour and are turned into own and opposing by the side to move.
  int own = board.rbtm == WHITE ? wtime : btime;
  int opp = board.rbtm == WHITE ? btime : wtime;
  int inc = board.rbtm == WHITE ? winc : binc;
  UciBudget b = uci_budget(own, opp, inc, movestogo);
  abstimlimit = 0;
  autoana = 0;
  time_control_on = 1;
  av_time = b.av_time;
  maxzgz = b.maxzgz_cs;
  cnt_moves = b.movestogo;
  log_printf("MirkolSetTime(%d moves, %d seconds, inc %d)\nav_time %d sec, max %d sec\n", b.movestogo, own / 1000,
             inc / 1000, av_time, maxzgz / 100);
  ics_avtime = b.ics_avtime;
  own_clock_cs = b.own_clock_cs;
  opp_clock_cs = b.opp_clock_cs;
  log_printf("MirkolSetTime ics_avtime %d csec, rem %d csec\n", ics_avtime, own_clock_cs);
}

}  // namespace

// Example: 300000 ms on both clocks, 2000 ms increment and no movestogo give 40 moves, av_time 300
// / 41 = 7 s, maxzgz_cs 15000, ics_avtime 731 + 100 = 831, and own and opposing clocks of 15100
// and 15200 cs.
UciBudget uci_budget(int own_ms, int opp_ms, int inc_ms, int movestogo) {
  // In 64 bits, each clock kept below 10^9 ms (11 days) and movestogo below 1000, so that no
  // budget and no product of the search's time rules leaves the int range.
  constexpr int64_t MAX_CLOCK_MS = 1000000000;
  auto clamp = [](int64_t v, int64_t hi) { return v < 0 ? 0 : v > hi ? hi : v; };
  int64_t own = clamp(own_ms, MAX_CLOCK_MS), opp = clamp(opp_ms, MAX_CLOCK_MS), inc = clamp(inc_ms, MAX_CLOCK_MS);
  if (movestogo <= 0) {
    // Short of time and clearly behind, the engine plans with half its clock: 100000 ms against
    // 170000 becomes 50000. This applies when no movestogo was given, and must precede the budgets
    // computed from own.
    if ((own + 60000 < opp && own < 180000) || (own + 5000 < opp && own < 60000)) own /= 2;
    movestogo = 40;
  }
  movestogo = int(clamp(movestogo, 1000));
  UciBudget b;
  b.movestogo = movestogo;
  // The extra move in the divisor keeps a share in reserve and excludes a division by zero.
  b.av_time = int((own / 1000) / (movestogo + 1));
  b.maxzgz_cs = int(own / 20);  // half the time left; the protocol poll counts centiseconds
  b.ics_avtime = int((own / 10) / (movestogo + 1) + inc / 20);
  b.own_clock_cs = int((own / 10) / 2 + inc / 20);
  b.opp_clock_cs = int((opp / 10) / 2 + inc / 10);
  return b;
}

void uci_go() {
  // Limits of an earlier command are cleared first, since each word below sets just its own.
  end_mate_search();
  node_limit = NO_LIMIT;
  time_control_on = 1;
  autoana = 0;  // an earlier "go infinite" does not carry over
  abstimlimit = 0;
  restrict_count = 0;
  uci_movetime_cs = 0;
  stop_line_seen = 0;
  int wtime = 0, btime = 0, winc = 0, binc = 0, movestogo = 0;

  char line[INPUT_LINE_SIZE + 1];
  // strtok_r writes into the text it splits, so it works on a copy and ics_line stays whole.
  std::snprintf(line, sizeof line, "%s", ics_line);
  char* save = nullptr;
  char* w = strtok_r(line, BLANKS, &save);  // "go"
  // The test of w ends the loop after searchmoves, which has used up the line.
  while (w && (w = strtok_r(nullptr, BLANKS, &save))) {
    if (ucidebug) log_printf("%sdetected %s\n", PREFIX, w);
    // Clock words are merely stored here; they may come in any order and are evaluated together
    // after the loop.
    int* clock = std::strcmp(w, "wtime") == 0      ? &wtime
                 : std::strcmp(w, "btime") == 0    ? &btime
                 : std::strcmp(w, "winc") == 0     ? &winc
                 : std::strcmp(w, "binc") == 0     ? &binc
                 : std::strcmp(w, "movestogo") == 0 ? &movestogo
                                                   : nullptr;
    bool numbered = clock || std::strcmp(w, "depth") == 0 || std::strcmp(w, "nodes") == 0 ||
                    std::strcmp(w, "mate") == 0 || std::strcmp(w, "movetime") == 0;
    if (std::strcmp(w, "ponder") == 0) {
      inpb = 1;
    } else if (std::strcmp(w, "infinite") == 0) {
      abstimlimit = NO_LIMIT;
      autoana = 1;
      time_control_on = 0;
      swre = 0;
    } else if (std::strcmp(w, "searchmoves") == 0) {
      take_searchmoves(&save);
      w = nullptr;
    } else if (numbered) {
      char* word = strtok_r(nullptr, BLANKS, &save);
      int n;
      // A word that is no number is used up together with its keyword, and reading goes on behind
      // it; at the end of the line the loop stops.
      if (!number_of(word, 0, NO_LIMIT, &n)) {
        log_printf("%sERROR: missing value for %s\n", PREFIX, w);
        if (!word) break;
        continue;
      }
      if (ucidebug) log_printf("%sdetected %s and it's %d\n", PREFIX, w, n);
      if (clock) {
        *clock = n;
      } else if (std::strcmp(w, "depth") == 0) {
        if (n < 1) n = 1;
        if (n > MAX_DEPTH) n = MAX_DEPTH;
        // "depth 8" sets max_it to 9.
        max_it = n + 1;
        abstimlimit = NO_LIMIT;
        time_control_on = 0;
      } else if (std::strcmp(w, "nodes") == 0) {
        // Zero nodes become 1, so the limit stays positive.
        node_limit = n > 0 ? n : 1;
        abstimlimit = 0;
        time_control_on = 0;
      } else if (std::strcmp(w, "mate") == 0) {
        if (n < 1) n = 1;
        if (n > MAX_MATE) n = MAX_MATE;
        begin_mate_search(n);
        time_control_on = 0;
      } else {
        // 2500 ms give 2 whole seconds and 250 centiseconds. Values below 10 ms are raised to 1
        // centisecond, which keeps them apart from the 0 set at the start.
        abstimlimit = n / 1000;
        uci_movetime_cs = n / 10 > 0 ? n / 10 : 1;
        time_control_on = 0;
      }
    }
  }
  if (inpb) resume_inputthread();
  // Skipped once a word has switched time control off: "go wtime 60000 depth 5" searches by depth,
  // and set_clock would otherwise reset abstimlimit to 0.
  if (time_control_on) set_clock(wtime, btime, winc, binc, movestogo);
}
