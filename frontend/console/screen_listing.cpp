#include "console/screen_listing.h"

#include <cstdio>

#include "base/display_hooks.h"
#include "console/display_parts.h"
#include "input/line_input.h"
#include "shared/screen_text.h"
#include "system/console.h"

int screen_lines;

namespace {

constexpr int SCREEN_ROWS = 25;
constexpr int FIRST_ROW = MESSAGE_ROW + 1;

int fixed_page;     // lines between waits without the screen form
int first_row;      // the listing's first row
int page_capacity;  // lines of a page in the screen form
int row;            // the next row to write (screen form)
int lines;          // lines of the page so far

void ask_return() {
  char answer[8];
  std::fflush(stdout);
  ICS_input("<Press Return>", "any", answer, sizeof answer);
}

void clear_rows() {
  if (!screen_form()) return;
  SCREEN_BATCH batch;
  goto_xy(0, first_row);
  clear_eos();
}

// Waits on the row after the page and clears the page.
void page_wait() {
  if (screen_form()) {
    SCREEN_BATCH batch;
    goto_xy(0, row);
    clear_eol();
  }
  ask_return();
  clear_rows();
  row = first_row;
  lines = 0;
}

}  // namespace

void listing_begin(int page_lines) {
  fixed_page = page_lines;
  int rows = terminal_rows(SCREEN_ROWS);
  if (rows > SCREEN_ROWS) rows = SCREEN_ROWS;
  int prompt_row = rows - 2;
  // A terminal too short for a line below the message row lists from the top.
  first_row = prompt_row > FIRST_ROW ? FIRST_ROW : 0;
  page_capacity = prompt_row > first_row ? prompt_row - first_row : 1;
  row = first_row;
  lines = 0;
  clear_rows();
}

void listing_line(const char* text) {
  bool screen = screen_form();
  if (screen ? lines >= page_capacity : fixed_page > 0 && lines >= fixed_page) page_wait();
  if (screen) {
    char safe[2 * SCREEN_COLUMNS];
    safe_text(safe, sizeof safe, text, SCREEN_COLUMNS - 1, '?');
    SCREEN_BATCH batch;
    goto_xy(0, row++);
    clear_eol();
    screen_puts(safe);
  } else {
    std::printf("\n%s", text);
  }
  lines++;
  screen_lines++;
}

void listing_wait_end() {
  page_wait();
  listing_clear();
}

void listing_clear() {
  clear_rows();
  display_hooks.show_message("");
  screen_lines = 0;
}

void listing_leave() {
  if (!screen_form()) std::printf("\n");
  std::fflush(stdout);
}
