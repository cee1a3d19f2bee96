// The console's board: the header naming the machine, the ranks with the light squares in
// reverse video, and the figures of the graphic board on a UTF-8 terminal.
#include <cstdio>

#include "base/data_files.h"
#include "base/game_record.h"
#include "base/value_text.h"
#include "board/search_data.h"
#include "console/display.h"
#include "console/display_parts.h"
#include "shared/machine_info.h"
#include "shared/run_mode.h"
#include "shared/screen_text.h"
#include "system/console.h"

namespace {

constexpr int HEADER_COLUMN = 1, HEADER_ROW = 1;
constexpr int HEADER_CELLS = SCREEN_COLUMNS - 1;

// The chess figures of the Unicode block, by piece code (White's outlined, Black's filled).
const char* const figures[13] = {"",       "\u2659", "\u2658", "\u2657", "\u2656", "\u2655", "\u2654",
                                 "\u265f", "\u265e", "\u265d", "\u265c", "\u265b", "\u265a"};

// The two cells of a square: the man's German letter (or figure) and a blank, or two blanks.
void draw_square(PIECE code, bool figure) {
  if (code == EMPTY || code > BKING) {
    screen_puts("  ");
    return;
  }
  if (figure) {
    screen_puts(figures[code]);
    screen_puts(" ");
  } else {
    screen_printf("%c ", german_letters[code]);
  }
}

void con_show_board() {
  if (swquiet || !screen_form()) return;
  const BOARD& b = inpb && zugnr >= 1 ? game_boards[zugnr - 1] : board;
  bool figure = vt_spezial && utf8_terminal();
  char header[2048], safe[512];
  std::snprintf(header, sizeof header, "%s-%s %s auf %s %s unter %s %s", processor_family, program_name, version_text,
                machine_name, processor_name, system_name, system_version);
  safe_text(safe, sizeof safe, header, HEADER_CELLS, '?');
  const char* files = flip ? "   h g f e d c b a " : "   a b c d e f g h ";

  SCREEN_BATCH batch;
  goto_xy(HEADER_COLUMN, HEADER_ROW);
  screen_puts(safe);
  int row = HEADER_ROW + 1;
  goto_xy(0, row++);
  screen_puts(files);
  for (int line = 0; line < 8; line++) {
    int rank = flip ? line : 7 - line;
    goto_xy(0, row++);
    screen_printf(" %d ", rank + 1);
    for (int col = 0; col < 8; col++) {
      int file = flip ? 7 - col : col;
      bool light = (file + rank) % 2 == 1;
      if (light) reverse_video();
      draw_square(b.sq[rank * 8 + file], figure);
      if (light) normal_video();
    }
    screen_printf(" %d", rank + 1);
  }
  goto_xy(0, row);
  screen_puts(files);
}

}  // namespace

void install_board_slots(DISPLAY_HOOKS& h) { h.show_board = con_show_board; }
