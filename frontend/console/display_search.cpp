// The console's search slots: iteration, root move, move pair, best move, principal
// variation, the engine's move, book moves and the statistics after the search.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/move_text.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "clock/time_control.h"
#include "console/display.h"
#include "console/display_parts.h"
#include "search/search_driver.h"
#include "search/search_output.h"
#include "search/search_vars.h"
#include "shared/game_state.h"
#include "shared/run_mode.h"
#include "shared/screen_text.h"
#include "system/console.h"

namespace {

constexpr int INFO_COLUMN = 40;
constexpr int ROOT_MOVE_ROW = 3, PAIR_COLUMN = 50, PAIR_ROW = 4, ITERATION_ROW = 5, BEST_ROW = 6;
constexpr int UCI_CURRMOVE_ITERATION = 6;  // "info currmove" from this iteration on
constexpr int SCREEN_CURRMOVE_ITERATION = 7;
constexpr int PV_SHOWN = 30, PV_PER_ROW = 10;
constexpr int BOOK_SHOWN = 24, BOOK_PER_ROW = 8, BOOK_ROWS = 3;

// Text of the root move, stored by con_show_currmove and shown again by con_show_move_pair beside
// the reply. Both use the same iteration threshold, so the pair does not appear before the text is
// being kept.
char kept_root_text[MOVE_TEXT_SIZE] = "";
// Row 5 also holds the iteration line from the same column, so it is cleared only after a book
// list has written there.
bool book_row_5_used;

long now_seconds() { return long(std::time(nullptr)); }

// Guards each read of movelist by an index that came in through a slot.
bool in_list(int index) { return index >= 0 && index < MOVELIST_SIZE; }

// The node count and clocks that several slots refresh, unless interrupts are on, a fixed time
// per move runs or the display is quiet.
void refresh_unless_interrupting() {
  if (inter || abstimlimit || swquiet) return;
  refresh_search_figures(now_seconds());
}

// 78 blanks from column 1 of the row.
void blank_row(int row) {
  goto_xy(1, row);
  screen_printf("%78s", "");
}

void con_show_iteration(int depth, int mark) {
  if (swquiet || !screen_form()) return;
  SCREEN_BATCH batch;
  goto_xy(INFO_COLUMN, ITERATION_ROW);
  // Any mark other than 0 or a blank becomes a dot: depth 12 with '+' prints "Iteration 12.".
  // Otherwise a blank is printed, which erases an earlier dot.
  screen_printf("Iteration %2d%c", depth, mark && mark != ' ' ? '.' : ' ');
}

void con_show_currmove(int index) {
  if (!in_list(index)) return;
  // This stands before the quiet and screen tests because the UCI line must go out even when
  // nothing is drawn.
  if (uci_mode && iteration >= UCI_CURRMOVE_ITERATION) {
    char text[8];
    coord_text(movelist[index], text);
    std::printf("info currmove %s currmovenumber %d\n", text, index);
    std::fflush(stdout);
  }
  if (swquiet || !screen_form()) return;
  SCREEN_BATCH batch;
  if (iteration >= SCREEN_CURRMOVE_ITERATION) {
    move_to_text(kept_root_text, movelist[index]);
    goto_xy(INFO_COLUMN, ROOT_MOVE_ROW);
    // nmoves[0] counts from 0 here: 4 with mvtot 38 prints "( 5/38)".
    screen_printf("(%2d/%2d) %-10s", nmoves[0] + 1, mvtot, kept_root_text);
  }
  refresh_unless_interrupting();
}

void con_show_nodes() {
  if (swquiet || !screen_form()) return;
  refresh_search_figures(now_seconds());
}

// A negative index shows dashes for both moves. An index past the list keeps the root move and
// shows dashes for the reply only.
void con_show_move_pair(int index) {
  if (swquiet || iteration < SCREEN_CURRMOVE_ITERATION || !screen_form()) return;
  char reply[16] = "----------";
  const char* root = index < 0 ? "----------" : kept_root_text;
  if (index >= 0 && in_list(index)) move_to_text(reply, movelist[index]);
  long now = now_seconds();
  SCREEN_BATCH batch;
  goto_xy(PAIR_COLUMN, PAIR_ROW);
  screen_printf("%-10s %-10s", root, reply);
  draw_engine_clock(total_time + int(now - move_start), now);
}

void con_show_best_move() {
  if (swquiet || !screen_form()) return;
  long now = now_seconds();
  char move[MOVE_TEXT_SIZE + 8] = "----- ", when[32] = "----- ";
  // bstmv[0] only tells whether a best move exists; the text itself is taken from movelist[1].
  // Without one, the dashes for move and time remain.
  if (bstmv[0] != 0) {
    move_to_text(move, movelist[1]);
    char clock[CLOCK_TEXT_SIZE];
    clock_str(int(now - move_start), clock);
    // The leading blanks are skipped so that the parenthesis stands directly before the digits.
    const char* c = clock;
    while (*c == ' ') c++;
    std::snprintf(when, sizeof when, "(%s)", c);
  }
  int v = bestv[0];
  const char* mark = " ";
  // The arrow tells that the value is only a bound. With alpha 20 and beta 60, a value of 20 gets
  // the down mark, 60 the up mark, and 45 a blank.
  if (v <= alpha[0]) mark = utf8_terminal() ? "\u2193" : "v";
  else if (v >= beta[0]) mark = utf8_terminal() ? "\u2191" : "^";
  char value[VALUE_TEXT_SIZE + 8];
  std::snprintf(value, sizeof value, "%s%s", mark, valstr(v));
  char line[96];
  std::snprintf(line, sizeof line, "Best Move %-8s %.7s ", move, when);
  // An arrow takes three bytes in UTF-8 but one cell, so a plain %-11s, which counts bytes, would
  // pad two cells short.
  append_padded(line, sizeof line, value, 11);
  SCREEN_BATCH batch;
  goto_xy(INFO_COLUMN, BEST_ROW);
  screen_puts(line);
  refresh_unless_interrupting();
}

void con_show_pv(const MOVE* moves, int count) {
  if (swquiet || !screen_form()) return;
  if (count > PV_SHOWN) count = PV_SHOWN;
  SCREEN_BATCH batch;
  // All three rows are blanked even for a short line, so nothing of a longer earlier one remains.
  // 23 moves then fill two rows and put three in the last; a count of 0 leaves the rows blank,
  // without "PV:".
  for (int r = 0; r < PV_SHOWN / PV_PER_ROW; r++) blank_row(PV_ROW + r);
  for (int r = 0; r * PV_PER_ROW < count; r++) {
    goto_xy(1, PV_ROW + r);
    screen_puts(r == 0 ? "PV: " : "    ");
    for (int k = r * PV_PER_ROW; k < count && k < (r + 1) * PV_PER_ROW; k++) screen_puts(move_str(moves[k]));
  }
}

void con_show_my_move(MOVE move) {
  if (swquiet || !screen_form()) return;
  char text[MOVE_TEXT_SIZE];
  move_to_text(text, move);
  {
    // The inner scope ends the batch before the bell rings.
    SCREEN_BATCH batch;
    goto_xy(PROMPT_COLUMN, MY_MOVE_ROW);
    clear_eol();
    screen_printf("Mein Zug %10s", text);
  }
  if (swmusik && !no_bell) terminal_bell();
}

// The book moves from (40,3) on, eight a row; rows 3 and 4 are cleared first, and row 5
// when the last list used it.
void con_show_book_moves(const MOVE* moves, int count) {
  if (swquiet || !screen_form()) return;
  if (count > BOOK_SHOWN) count = BOOK_SHOWN;
  // A null list counts as empty, so the call only clears the old moves.
  if (!moves) count = 0;
  SCREEN_BATCH batch;
  for (int row = ROOT_MOVE_ROW + (book_row_5_used ? 2 : 1); row >= ROOT_MOVE_ROW; row--) {
    goto_xy(INFO_COLUMN, row);
    clear_eol();
  }
  // Remembered for the next call: 16 moves fit in rows 3 and 4, and the 17th starts row 5.
  book_row_5_used = count > 2 * BOOK_PER_ROW;
  for (int k = 0; k < count; k++) {
    if (k % BOOK_PER_ROW == 0) goto_xy(INFO_COLUMN, ROOT_MOVE_ROW + k / BOOK_PER_ROW);
    // The mask keeps squares within 0 to 63. The low three bits are the file and the rest the
    // rank: 28 gives file 4 and rank 3, printed as e4.
    int from = move_from(moves[k]) & 63, to = move_to(moves[k]) & 63;
    screen_printf("%c%c%c%c ", 'a' + (from & 7), '1' + (from >> 3), 'a' + (to & 7), '1' + (to >> 3));
  }
  static_assert(BOOK_SHOWN == BOOK_ROWS * BOOK_PER_ROW, "the book moves fill rows 3 to 5");
}

void con_show_search_stats(int cpu, int seconds, int nps) {
  if (swquiet || !screen_form()) return;
  SCREEN_BATCH batch;
  draw_node_count();
  goto_xy(PROMPT_COLUMN, STATS_ROW);
  clear_eol();
  screen_printf("%s%6ld Stellungen/Sek, %ld CPU %ld Sekunden", "", long(nps), long(cpu), long(seconds));
  EVAL_COUNTS c = eval_counts();
  // The share counts normal and special evaluations against all four kinds: 300 normal, 50
  // special, 600 lazy and 50 pruned give 35%. The test for counted > 0 prevents a division by
  // zero.
  long counted = c.normal + c.lazy + c.pruned + c.special;
  if (nodes != 0 && counted > 0) screen_printf("  Bewertet: %ld%%    ", (c.normal + c.special) * 100 / counted);
}

}  // namespace

// install_display_hooks calls this after the silent slots are in place; in the reverse order they
// would replace these functions.
void install_search_slots(DISPLAY_HOOKS& h) {
  h.show_iteration = con_show_iteration;
  h.show_currmove = con_show_currmove;
  h.show_nodes = con_show_nodes;
  h.show_move_pair = con_show_move_pair;
  h.show_best_move = con_show_best_move;
  h.show_pv = con_show_pv;
  h.show_my_move = con_show_my_move;
  h.show_book_moves = con_show_book_moves;
  h.show_search_stats = con_show_search_stats;
}
