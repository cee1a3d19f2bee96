/*
 * Prints the root moves with their database values in a fixed block of console rows. egsort ranks
 * the moves, egdb_rows lays them out as text, and write_row places each row by cursor escape.
 */
#include "eg_display.h"

#include <cstdio>
#include <cstring>

#include "base/display_hooks.h"
#include "base/run_flags.h"
#include "eg_front.h"
#include "eg_root.h"
#include "system/console.h"

namespace {

constexpr int FIRST_ROW = 17;
constexpr int ROWS = EGDB_ROWS;
constexpr int ROW_WIDTH = EGDB_ROW_WIDTH;

// Writes text at column 1 of a console row (rows and columns counted from 0).
void write_row(int row, const char* text) {
  if (!stdout_is_console()) return;
  // The escape counts from 1, so row 17 is sent as 18, and column 1 as 2.
  std::printf("\x1b[%d;%dH%s", row + 1, 2, text);
  std::fflush(stdout);
}

void blank_rows() {
  char blanks[ROW_WIDTH + 1];
  std::memset(blanks, ' ', ROW_WIDTH);
  blanks[ROW_WIDTH] = 0;
  for (int r = 0; r < ROWS; r++) write_row(FIRST_ROW + r, blanks);
}

}  // namespace

void egdb_rows(const EG_VALUE* vals, int count, char rows[EGDB_ROWS][EGDB_ROW_WIDTH + 1]) {
  bool full[ROWS] = {};
  for (int r = 0; r < ROWS; r++) rows[r][0] = 0;
  for (int i = 0; i < count && i < EGDB_SHOWN; i++) {
    int k = eg_order[i];
    char value[EG_VALTEXT_SIZE], entry[32];
    int has_value = egvalstr(vals[k], value);
    std::snprintf(entry, sizeof entry, "%s%c%-5s", value, has_value ? ':' : ' ', eg_roottext[k]);
    char* row = rows[i % ROWS];
    // Once an entry fails to fit, the row stays closed, so a shorter later one cannot slip in out
    // of order.
    full[i % ROWS] = full[i % ROWS] || std::strlen(row) + std::strlen(entry) > ROW_WIDTH;
    if (!full[i % ROWS]) std::strcat(row, entry);
  }
}

void con_show_egdb() {
  if (swquiet) return;
  display_hooks.show_message("Suche in Ken Thompson's Endspiel-Datenbank");
  int count = 0;
  // Must precede egdb_rows, which reads the eg_order filled here; on null the old rows stay.
  const EG_VALUE* vals = egsort(&count);
  if (!vals) return;
  display_hooks.show_message(" ");
  // Shorter new rows would otherwise leave old text at their ends.
  if (!protocol_mode) blank_rows();
  char rows[ROWS][ROW_WIDTH + 1];
  egdb_rows(vals, count, rows);
  for (int r = 0; r < ROWS; r++) write_row(FIRST_ROW + r, rows[r]);
}

void con_clear_egdb() {
  if (!protocol_mode) blank_rows();
}
