#include "commands/command_loop.h"

#include <cstdio>
#include <cstring>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/key_input.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/run_flags.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "clock/time_control.h"
#include "commands/command_table.h"
#include "commands/switch_table.h"
#include "commands/variable_table.h"
#include "console/screen_listing.h"
#include "input/move_entry.h"
#include "input/pondering.h"
#include "notation/notation_san.h"
#include "search/search_limits.h"
#include "shared/game_state.h"
#include "system/console.h"
#include "system/input_thread.h"

char command_word[INPUT_LINE_SIZE];
char prompt_text[PROMPT_SIZE];

namespace {

constexpr MOVE NO_MOVE_TYPED = (NO_SQUARE << 24) | (NO_SQUARE << 16);

bool move_typed(MOVE m) { return move_from(m) != move_to(m); }

// A coordinate move, else a SAN move; the empty move when the word is neither.
MOVE parse_move(char* word) {
  MOVE m;
  coord_to_intern(word, &m);
  if (move_from(m) < 64) return m;
  norm_castling(word);
  san_to_intern(word, &m);
  return m ? m : NO_MOVE_TYPED;
}

// Fritz mode after a take-back: re-sent moves equal to the record only advance the game.
// True when a line that is no such move stopped the replay; it waits in command_word.
bool fritz_replay() {
  bool stopped = false;
  while (zugnr < match_end && zugnr <= MAX_PARTIEZUEGE) {
    ICS_input("", "%s", command_word, sizeof command_word);
    MOVE m;
    coord_to_intern(command_word, &m);
    if (move_from(m) < 64 && move_to(m) < 64 && movcmp(&m, &game_moves[zugnr]) == 0) {
      zugnr++;
      continue;
    }
    stopped = true;
    break;
  }
  board = game_boards[zugnr - 1];
  init_db();
  if (stopped) {
    match_end = zugnr;
    if (!inpb) {
      gen_game_moves();
      count_move_squares();
    }
  }
  return stopped;
}

// Takes the pending line caught during a search; false when there is none to take.
bool take_pending_line() {
  if (!got_key_during_search && !keys_during_search[0]) return false;
  log_printf("got_key_during_search <%c> <%s>\n", got_key_during_search ? got_key_during_search : ' ',
             keys_during_search);
  bool taken = keys_during_search[0] != '.' && first_word(keys_during_search, command_word, sizeof command_word);
  if (taken && protocol_mode) std::snprintf(ics_line, sizeof ics_line, "%s\n", keys_during_search);
  keys_during_search[0] = 0;
  got_key_during_search = 0;
  return taken;
}

// A dialog would take the interface's next lines as its answers: in a protocol mode reading
// standard input the command only says that it works at the console.
bool refused_dialog(bool asks) {
  if (!asks || !protocol_mode || !reading_stdin()) return false;
  char text[INPUT_LINE_SIZE + 32];
  std::snprintf(text, sizeof text, "%s: nur im Konsolenmodus", command_word);
  show_and_log_line(text);
  return true;
}

enum class Dispatch { NEXT, RETURN_NOW, SKIP_TO_END };

// Steps 5 to 8: runs the word in command_word.
Dispatch dispatch_word(MOVE* move) {
  display_hooks.show_message("");
  if (screen_lines) clear_eos();
  screen_lines = 0;
  if (!command_word[0] || command_word[0] == '!' || command_word[0] == ';') return Dispatch::SKIP_TO_END;
  cut_newline(command_word);
  int row = find_command(command_word);
  if (row >= 0) {
    const COMMAND_ENTRY& c = command_row(row);
    got_key_during_search = 0;
    if (refused_dialog(asks_in_protocol_mode(c))) return Dispatch::NEXT;
    if (c.stop_pondering && inpb) stop_pondering();
    c.handler();
    return c.ends_loop ? Dispatch::RETURN_NOW : Dispatch::NEXT;
  }
  if ((row = find_switch(command_word)) >= 0) {
    got_key_during_search = 0;
    if (refused_dialog(edition_switch(row)->asks)) return Dispatch::NEXT;
    toggle_switch(row);
    bool pb = std::strncmp(command_word, "pb", 2) == 0;
    if (pb && out_of_book && PV_len[0] > 0) {
      if (permbrain) {
        start_ponder();
        keybuffer[0] = 0;
      } else {
        stop_pondering();
      }
    }
    if (edition_switch(row)->stop_pondering && inpb && !pb) stop_pondering();
    return Dispatch::NEXT;
  }
  if ((row = find_variable(command_word)) >= 0) {
    got_key_during_search = 0;
    if (refused_dialog(true)) return Dispatch::SKIP_TO_END;
    ask_variable(row, "Gib Wert:");
    return Dispatch::SKIP_TO_END;
  }
  *move = parse_move(command_word);
  return Dispatch::NEXT;
}

}  // namespace

void command_loop(MOVE* move) {
  *move = NO_MOVE_TYPED;
  for (;;) {
    bool replayed_line = false;
    // 1. Fritz replay after a take-back.
    if (fritz_mode && !inpb && !swre && zugnr < match_end) replayed_line = fritz_replay();
    if (!replayed_line) {
      // 2. The legal moves of the game position.
      if (!inpb) {
        gen_game_moves();
        count_move_squares();
      }
      // 3. The prompt.
      std::snprintf(prompt_text, sizeof prompt_text, "Dein %d. Zug%s: ", (inpb ? zugnr : zugnr + 1) / 2 + Zugnr_Offset,
                    operator_time ? " oder Zeitkorrektur" : "");
      keyline_done = 0;
      // 4. The pending line first.
      if (!take_pending_line()) ICS_input(prompt_text, "%s", command_word, sizeof command_word);
    }
    Dispatch d = dispatch_word(move);
    if (d == Dispatch::RETURN_NOW) return;
    if (d == Dispatch::NEXT) {
      got_key_during_search = 0;
      if (autoana && !swre) break;
    }
    if (!move_typed(*move) && go_moves == 0) continue;
    break;
  }
  display_hooks.show_book_moves(nullptr, 0);
  got_key_during_search = 0;
}
