// The console implementations of the display slots: installing them, and the text lines
// (message, prompt, typed keys, title, thinking, levels, bell).
#include "console/display.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/display_hooks.h"
#include "base/key_input.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "clock/level_table.h"
#include "console/display_parts.h"
#include "console/search_lines.h"
#include "input/line_input.h"
#include "shared/run_mode.h"
#include "shared/screen_text.h"
#include "system/console.h"
#include "system/input_reader.h"
#include "system/input_thread.h"
#include "system/terminal.h"

int flip;
int swmusik = 1;
int swmono;

namespace {

constexpr int TEXT_SIZE = 1024;
constexpr int MESSAGE_CELLS = SCREEN_COLUMNS - PROMPT_COLUMN;
constexpr int PROMPT_CELLS = 60;   // leaves room for the keys typed after it
constexpr int TITLE_COLUMN = 25, TITLE_ROW = 11, TITLE_CELLS = 55;
constexpr int LINE_COLUMN = 1, LINE_ROW = 23;
constexpr int LEVEL_COLUMN_2 = 41;

char last_prompt[TEXT_SIZE];

// Empty texts and texts that begin with white space only clear the message line.
bool has_text(const char* text) { return text[0] && !std::isspace(static_cast<unsigned char>(text[0])); }

// Draws text at (column, row) after clearing the rest of the row.
void draw_line(int column, int row, const char* text, int max_cells) {
  char safe[TEXT_SIZE];
  safe_text(safe, sizeof safe, text, max_cells, '?');
  SCREEN_BATCH batch;
  goto_xy(column, row);
  clear_eol();
  screen_puts(safe);
}

void con_show_message(const char* text) {
  if (protocol_mode) {
    if (!has_text(text)) return;
    char safe[TEXT_SIZE];
    safe_text(safe, sizeof safe, text, TEXT_SIZE, ' ');
    if (uci_mode) {
      std::printf("info string %s\n", safe);
      std::fflush(stdout);
    }
    log_printf("Message: <%s>\n", safe);
  } else if (screen_form()) {
    draw_line(PROMPT_COLUMN, MESSAGE_ROW, text, MESSAGE_CELLS);
  } else if (!swquiet && has_text(text)) {
    char safe[TEXT_SIZE];
    safe_text(safe, sizeof safe, text, TEXT_SIZE, '?');
    std::printf("%s\n", safe);
    std::fflush(stdout);
  }
}

void con_show_levels() {
  if (!screen_form()) return;
  SCREEN_BATCH batch;
  for (int i = 0; i < LEVEL_ROWS && level_table[i].text; i++) {
    int row = 1 + i / 2;
    if (i % 2 == 0) {
      goto_xy(0, row);
      clear_eol();
      goto_xy(1, row);
    } else {
      goto_xy(LEVEL_COLUMN_2, row);
    }
    screen_printf("%2d: %s ", i, level_table[i].text);
  }
}

void con_show_line(const char* text, int n) {
  if (!screen_form() || n < 0 || LINE_ROW + n > 24) return;
  draw_line(LINE_COLUMN, LINE_ROW + n, text, SCREEN_COLUMNS - LINE_COLUMN - 1);
}

void con_show_thinking() {
  if (protocol_mode || !screen_form()) return;
  char text[64];
  if (prnfile) std::snprintf(text, sizeof text, "%sTHINKING Game No. %d%s", "", partie_nr, "");
  else std::snprintf(text, sizeof text, "%sTHINKING%s", "", "");
  draw_line(PROMPT_COLUMN, MESSAGE_ROW, text, MESSAGE_CELLS);
}

void con_ring_bell() {
  if (protocol_mode || no_bell) return;
  terminal_bell();
}

void con_position_changed() {}

void con_show_title(const char* text) {
  if (swquiet || !screen_form()) return;
  draw_line(TITLE_COLUMN, TITLE_ROW, text, TITLE_CELLS);
}

void con_show_prompt(const char* text) {
  if (protocol_mode) return;
  safe_text(last_prompt, sizeof last_prompt, text, PROMPT_CELLS, '?');
  if (!screen_form()) return;
  SCREEN_BATCH batch;
  goto_xy(PROMPT_COLUMN, PROMPT_ROW);
  clear_eol();
  screen_puts(last_prompt);
}

// The typed keys after the prompt, followed by a blank that erases a deleted key; the cursor
// stays on that blank, where the terminal echoes what is typed next. Keys that would run past
// the row show their tail.
void con_show_keyline() {
  if (protocol_mode || !screen_form()) return;
  int column = PROMPT_COLUMN + text_cells(last_prompt);
  int room = SCREEN_COLUMNS - 2 - column;
  if (room < 1) room = 1;
  char keys[sizeof keybuffer];
  safe_text(keys, sizeof keys, keybuffer, int(sizeof keybuffer), '?');
  int n = int(std::strlen(keys));  // keys are single bytes: printable ASCII only
  const char* tail = n > room ? keys + (n - room) : keys;
  SCREEN_BATCH batch;
  goto_xy(column, PROMPT_ROW);
  screen_puts(tail);
  screen_puts(" ");
  cursor_left();
}

}  // namespace

void install_display_hooks() {
  decide_screen_form(!protocol_mode);
  install_silent_display_hooks();
  DISPLAY_HOOKS& h = display_hooks;
  h.show_levels = con_show_levels;
  h.show_message = con_show_message;
  h.show_line = con_show_line;
  h.show_thinking = con_show_thinking;
  h.ring_bell = con_ring_bell;
  h.position_changed = con_position_changed;
  h.show_title = con_show_title;
  h.show_keyline = con_show_keyline;
  h.show_prompt = con_show_prompt;
  install_board_slots(h);
  install_clock_slots(h);
  install_search_slots(h);
  install_eval_slots(h);
  install_search_lines();
  if (!protocol_mode) ponder_keys = console_ponder_keys;
}

void io_clear_screen() {
  if (protocol_mode || !screen_form()) return;
  SCREEN_BATCH batch;
  clear_screen();
  goto_xy(0, 0);
}

void redraw_screen() {
  if (!screen_form()) return;
  SCREEN_BATCH batch;
  io_clear_screen();
  display_hooks.show_board();
  display_hooks.show_clocks();
  if (last_prompt[0]) {
    con_show_prompt(last_prompt);
    con_show_keyline();
  }
}

bool console_ponder_keys() {
  if (terminal_take_redraw()) redraw_screen();
  show_opponent_clock_if_changed();
  return edit_keyline() || input_ended();
}
