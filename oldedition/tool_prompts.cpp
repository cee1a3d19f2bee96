/*
 * Turns typed answers into checked values for the book tools and rewinds the shared game position
 * after a run. The rewind works on the global game record, which a tool may have left empty.
 */
#include "tool_prompts.h"

#include <cstdio>
#include <cstring>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "board/board.h"
#include "files/pgn_reader.h"
#include "input/line_input.h"
#include "shared/edition_hooks.h"
#include "shared/game_state.h"

namespace {

constexpr int MOVES_PER_GAME_MAX = MAX_PARTIEZUEGE / 2;

}  // namespace

NameAnswer ask_tool_name(const char* prompt, char (&out)[TOOL_NAME_SIZE]) {
  static char answer[INPUT_LINE_SIZE + 2];
  ICS_input(prompt, "all", answer, sizeof answer);
  size_t len = std::strcspn(answer, "\r\n");
  answer[len] = 0;
  out[0] = 0;
  // Tested before the length, so any name beginning with '0' ends the prompt.
  if (answer[0] == '0') return NameAnswer::END;
  if (len > size_t(TOOL_NAME_MAX)) {
    char text[80];
    std::snprintf(text, sizeof text, "Name zu lang (hoechstens %d Zeichen)!", TOOL_NAME_MAX);
    display_hooks.show_message(text);
    log_printf("%s\n", text);
    return NameAnswer::TOO_LONG;
  }
  std::memcpy(out, answer, len + 1);
  return NameAnswer::GIVEN;
}

int ask_ply_limit() {
  int moves = 0;
  ICS_input("gib Zuegezahl pro Partie (0=alle) ", "%d", &moves, sizeof moves);
  // 40 moves give 80 plies and 400 give 800; 401 is treated like 0.
  return moves < 1 || moves > MOVES_PER_GAME_MAX ? MAX_PARTIEZUEGE : 2 * moves;
}

void back_to_record_start() {
  // Ply 1 is the first move, so game_end 1 means an empty record.
  if (game_end < 1) game_end = 1;
  zugnr = 1;
  board = game_boards[0];
  last_game_move = 0;
  init_db();
  if (game_end > 1) gui_hooks.can_forward_hook();
  else gui_hooks.at_end_hook();
  gui_hooks.at_start_hook();
  display_hooks.show_title(pgn_game_line);
  display_hooks.show_board();
}
