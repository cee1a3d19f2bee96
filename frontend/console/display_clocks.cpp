// The console's clock slots: both players' clocks, the target time and the best move's time.
#include <ctime>

#include "base/run_flags.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "clock/time_control.h"
#include "console/display.h"
#include "console/display_parts.h"
#include "search/search_limits.h"
#include "shared/game_state.h"
#include "system/console.h"
#include "system/terminal.h"

namespace {

constexpr int ENGINE_COLUMN = 60, OPPONENT_COLUMN = 48, CLOCK_ROW = 9, MOVE_TIME_ROW = 10;
constexpr int TARGET_COLUMN = 70;
constexpr int NODES_COLUMN = 40, NODES_ROW = 2;

// Second of the last draw by show_opponent_clock_if_changed; -1 matches no current time, so the
// first call draws.
long last_opponent_second = -1;

long now_seconds() { return long(std::time(nullptr)); }

// A clock counts down from max_time when the period holds all moves of the game.
int clock_shown(int used) { return time_control_on && move_limit == 0 ? max_time - used : used; }

void draw_clock(int column, int row, long seconds) {
  char text[CLOCK_TEXT_SIZE];
  clock_str(int(seconds), text);
  goto_xy(column, row);
  screen_puts(text);
}

void con_show_computer_clock(int used) {
  if (swquiet || !screen_form()) return;
  draw_engine_clock(used, now_seconds());
}

void con_show_human_clock(int used) {
  if (protocol_mode || !screen_form()) return;
  draw_opponent_clock(used, now_seconds());
}

void con_show_clocks() {
  if (swquiet || !screen_form()) return;
  long now = now_seconds();
  SCREEN_BATCH batch;
  goto_xy(50, 8);
  screen_puts("Mensch");
  goto_xy(60, 8);
  screen_puts("Computer");
  goto_xy(40, 9);
  screen_puts("Uhren:");
  draw_engine_clock(total_time, now);
  // In protocol mode the labels and the engine's clock may still be drawn, but not the opponent's
  // time.
  if (!protocol_mode) draw_opponent_clock(m_total_time, now);
  goto_xy(1, 1);
}

// Shares its place with con_show_bestmove_time. time_control_on picks which of the two draws, so
// neither overwrites the other.
void con_show_target_time(int seconds) {
  if (swquiet || !time_control_on || inpb || !screen_form()) return;
  SCREEN_BATCH batch;
  draw_clock(TARGET_COLUMN, MOVE_TIME_ROW, seconds);
}

void con_show_bestmove_time(int seconds) {
  if (swquiet || time_control_on || inpb || !screen_form()) return;
  SCREEN_BATCH batch;
  draw_clock(TARGET_COLUMN, MOVE_TIME_ROW, seconds);  // -1 gives blanks
}

void con_show_search_clock(long now) {
  if (swquiet || !screen_form()) return;
  // The redraw comes before the figures because it clears the screen and shows total_time without
  // the running move; the clock drawn below then puts the current value in place.
  if (terminal_take_redraw()) redraw_screen();
  SCREEN_BATCH batch;
  if (smp_processes <= 1 && sw_statistics) draw_node_count();
  // total_time is passed with the running move's seconds added: 600 used and 40 running give 640.
  // If the period holds all moves and max_time is 3600, the clock shows 2960.
  draw_engine_clock(total_time + int(now - move_start), now);
}

}  // namespace

void draw_engine_clock(int used, long now) {
  SCREEN_BATCH batch;
  draw_clock(ENGINE_COLUMN, CLOCK_ROW, clock_shown(used));
  draw_clock(ENGINE_COLUMN, MOVE_TIME_ROW, move_start > 0 ? now - move_start : 0);  // no move made yet: 0
}

// A clock not started counts as 0 seconds used, so a clock that counts down shows the full
// max_time. opp_move_start is not read in that case.
void draw_opponent_clock(int used, long now) {
  bool started = used >= 0;
  SCREEN_BATCH batch;
  draw_clock(OPPONENT_COLUMN, CLOCK_ROW, clock_shown(started ? used : 0));
  draw_clock(OPPONENT_COLUMN, MOVE_TIME_ROW, started ? now - opp_move_start : 0);
}

void show_opponent_clock_if_changed() {
  if (protocol_mode || !screen_form()) return;
  long now = now_seconds();
  // The ponder loop calls this again and again; leaving early within the same second avoids
  // needless drawing.
  if (now == last_opponent_second) return;
  last_opponent_second = now;
  // -1 is passed on without the elapsed time, because -1 plus a few seconds would look like a
  // started clock.
  draw_opponent_clock(m_total_time < 0 ? -1 : m_total_time + int(now - opp_move_start), now);
}

void draw_node_count() {
  SCREEN_BATCH batch;
  goto_xy(NODES_COLUMN, NODES_ROW);
  screen_printf("%7ld Stellungen", nodes);
}

// Checks neither swquiet nor the screen form; the search slots test both before they call it.
void refresh_search_figures(long now) {
  SCREEN_BATCH batch;
  if (sw_statistics) draw_node_count();
  draw_engine_clock(total_time + int(now - move_start), now);
}

void install_clock_slots(DISPLAY_HOOKS& h) {
  h.show_computer_clock = con_show_computer_clock;
  h.show_clocks = con_show_clocks;
  h.show_target_time = con_show_target_time;
  h.show_search_clock = con_show_search_clock;
  h.show_bestmove_time = con_show_bestmove_time;
  h.show_human_clock = con_show_human_clock;
}
