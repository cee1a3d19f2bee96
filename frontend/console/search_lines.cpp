/*
 * Takes a snapshot of a search into a SEARCH_LINE, turns it into text, and draws or prints that
 * text. The own process is read from the search globals and the worker from its record in the diag
 * section; both then go through the same formatter. The console form redraws its rows on every
 * call that passes its tests, while the UCI form remembers the texts it last printed and stays
 * silent until one differs. Neither form runs from the status hooks until install_search_lines has
 * set them.
 */
#include "console/search_lines.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "base/move_text.h"
#include "base/time_utils.h"
#include "board/board.h"
#include "board/search_data.h"
#include "console/display_parts.h"
#include "search/diag_section.h"
#include "search/status_lines.h"
#include "shared/run_mode.h"
#include "system/console.h"
#include "uci/uci_options.h"

namespace {

constexpr uint32_t UCI_LINES_EVERY_CS = 100;
constexpr int WORKER = 1;  // the worker's record in the diag section

char last_own[SEARCH_LINE_SIZE], last_worker[SEARCH_LINE_SIZE];
uint32_t last_uci_cs;
bool uci_called;

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

bool on_board(MOVE m) { return move_from(m) < 64 && move_to(m) < 64; }

// The worker's record as it stands now; false while the section is not mapped.
bool worker_record(int32_t out[DIAG_WORDS]) {
  if (!diag_view) return false;
  // The words are copied one at a time, so a record written meanwhile can mix old and new values;
  // whoever reads the copy must check a field before using it as an index.
  for (int k = 0; k < DIAG_WORDS; k++) out[k] = diag_word(&diag_view[WORKER], k);
  return true;
}

// The line padded with blanks, or cut, to the screen's width, at column 0 of row.
void draw_full_row(int row, const char* text) {
  char padded[SCREEN_COLUMNS + 1];
  // The width pads and the precision cuts, so a short text also overwrites what a longer one left
  // on the row.
  std::snprintf(padded, sizeof padded, "%-*.*s", SCREEN_COLUMNS, SCREEN_COLUMNS, text);
  goto_xy(0, row);
  screen_puts(padded);
}

void print_info_string(const char* text) { std::printf("info string %s\n", text); }

}  // namespace

void own_search_line(int cap, SEARCH_LINE* line) {
  line->nodes = nodes;
  line->iteration = iteration;
  line->root_moves = nmoves[0];
  // The inner clamp keeps last at 12 or less, which the 13 slots of moves can hold: jntk 20 with
  // cap 9 gives last 9, so at most ten moves.
  int last = clamp(jntk, 0, clamp(cap, 0, UCI_LINE_PLIES));
  line->count = 0;
  for (int k = 0; k <= last; k++) {
    int i = mvi[k];
    if (i <= 0 || i >= MOVELIST_SIZE || !movelist[i]) break;
    line->moves[line->count++] = movelist[i];
  }
}

void record_search_line(const int32_t* words, int cap, SEARCH_LINE* line) {
  line->nodes = words[DIAG_NODES];
  line->iteration = words[DIAG_ITERATION];
  line->root_moves = words[DIAG_ROOT_MOVES];
  int last = clamp(words[DIAG_PLY], 0, DIAG_MOVES - 1);
  last = clamp(last, 0, clamp(cap, 0, UCI_LINE_PLIES));
  line->count = 0;
  for (int k = 0; k <= last; k++) {
    MOVE m = MOVE(uint32_t(words[DIAG_LINE + k]));
    if (m == 0 || !on_board(m)) break;
    line->moves[line->count++] = m;
  }
}

void format_search_line(const SEARCH_LINE& line, bool prefix, char* out, int size) {
  if (size <= 0) return;
  out[0] = 0;
  int n = prefix ? std::snprintf(out, size_t(size), "%2d/%2d %10ld ", line.iteration, line.root_moves, line.nodes) : 0;
  // snprintf returns the length it wanted, so n can pass size after a cut; the test then ends the
  // loop before size - n turns negative.
  for (int k = 0; k < line.count && n >= 0 && n < size; k++)
    n += std::snprintf(out + n, size_t(size - n), "%s", move_str(line.moves[k]));
}

void console_search_lines() {
  if (protocol_mode || smp_processes <= 1 || !swsmppv || !screen_form()) return;
  SEARCH_LINE line;
  char text[SEARCH_LINE_SIZE];
  own_search_line(CONSOLE_LINE_PLIES, &line);
  format_search_line(line, true, text, sizeof text);
  SCREEN_BATCH batch;
  draw_full_row(SEARCH_LINE_ROW + smp_index, text);
  int32_t record[DIAG_WORDS];
  if (worker_record(record)) {
    record_search_line(record, CONSOLE_LINE_PLIES, &line);
    format_search_line(line, true, text, sizeof text);
    draw_full_row(SEARCH_LINE_ROW + WORKER, text);
  }
}

void uci_search_lines() {
  if (!uci_mode || smp_index != 0 || !uci_debug_pv) return;
  uint32_t now = get_centisecs();
  // The flag lets the first call through whatever the clock says. Unsigned subtraction keeps the
  // interval right across a wrap: now 20 after last 4294967286 gives 30.
  if (uci_called && now - last_uci_cs < UCI_LINES_EVERY_CS) return;
  uci_called = true;
  last_uci_cs = now;
  uci_search_lines_now();
}

void uci_search_lines_now() {
  bool two = smp_processes > 1;
  SEARCH_LINE line;
  char own[SEARCH_LINE_SIZE], worker[SEARCH_LINE_SIZE] = "";
  own_search_line(UCI_LINE_PLIES, &line);
  format_search_line(line, two, own, sizeof own);
  if (!two) {
    if (std::strcmp(own, last_own) == 0) return;
    print_info_string(own);
  } else {
    int32_t record[DIAG_WORDS];
    if (worker_record(record)) {
      record_search_line(record, UCI_LINE_PLIES, &line);
      format_search_line(line, true, worker, sizeof worker);
    }
    // A change in either text prints both again.
    if (std::strcmp(own, last_own) == 0 && std::strcmp(worker, last_worker) == 0) return;
    print_info_string(own);
    print_info_string(worker);
    print_info_string("---------------------------");
    std::snprintf(last_worker, sizeof last_worker, "%s", worker);
  }
  std::snprintf(last_own, sizeof last_own, "%s", own);
  std::fflush(stdout);
}

void install_search_lines() { status_line_hooks = {console_search_lines, uci_search_lines}; }
