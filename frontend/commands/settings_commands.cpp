/*
 * Runs the console dialogues for settings and the commands that act on the whole game. The lists
 * of unwanted and of exclusively allowed moves share one dialogue, which writes straight into the
 * search's list and count. Help text is packed into lines of limited width before it goes to the
 * listing. Mirroring first rewrites the stored positions and moves, then rebuilds what is derived
 * from them, so its steps depend on their order.
 */
#include "commands/settings_commands.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "board/board.h"
#include "board/draw_tests.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "commands/command_table.h"
#include "console/screen_listing.h"
#include "input/line_input.h"
#include "input/move_entry.h"
#include "search/search_driver.h"
#include "search/search_limits.h"
#include "shared/game_state.h"
#include "shared/run_mode.h"
#include "system/files.h"

namespace {

constexpr int MOVE_LIST_MAX = 11;    // moves a list of nicht or nur holds
constexpr int HELP_LINE_WIDTH = 80;
constexpr int HELP_PAGE_LINES = 9;
constexpr int ANSWER_SIZE = 80;

// The dialogue of nicht and nur on one of the search's root lists.
void move_list_dialogue(int* list, int* count, const char* title, const char* head, const char* log_head) {
  display_hooks.show_message(title);
  char text[16 + MOVE_LIST_MAX * MOVE_TEXT_SIZE];
  *count = 0;
  std::snprintf(text, sizeof text, "%s", head);
  gen_game_moves();
  count_move_squares();
  for (;;) {
    char answer[ANSWER_SIZE];
    ICS_input("welche Zuege (0=Ende,q=Abbruch,r=Zug zurueck): ", "%s", answer, sizeof answer);
    // Only the first character decides, so any answer beginning with 0, q or r is taken as a
    // command and not as a move.
    if (answer[0] == '0') break;
    if (answer[0] == 'q') {
      *count = 0;
      text[0] = 0;
      break;
    }
    // Takes back the last move. The text is built again from the head and the remaining list, so
    // both stay in step; with an empty list only the head is shown again.
    if (answer[0] == 'r') {
      if (*count > 0) (*count)--;
      std::snprintf(text, sizeof text, "%s", head);
      for (int i = 0; i < *count; i++) std::strncat(text, move_str(MOVE(list[i])), sizeof text - std::strlen(text) - 1);
      display_hooks.show_message(text);
      continue;
    }
    MOVE m;
    coord_to_intern(answer, &m);
    // The count is tested first, so a full list is never written past its end. A twelfth move gets
    // the same message as an illegal one.
    if (*count < MOVE_LIST_MAX && find_legal_move(&m)) {
      list[(*count)++] = int(m);
      std::strncat(text, move_str(m), sizeof text - std::strlen(text) - 1);
      display_hooks.show_message(text);
    } else {
      display_hooks.show_message("*** unzulaessiger Zug ");
      display_hooks.ring_bell();
      log_printf("unzulaessiger Zug: %s\n", answer);
    }
  }
  log_printf("%s: %s \n", log_head, text);
}

// Flips both squares to the opposite rank with ^ 56, for example 12 to 52, and gives the captured
// piece the other colour by moving its code 6 up or down. The middle bits kept by the mask 0xfff0
// do not depend on colour and pass through unchanged.
MOVE mirror_move(MOVE m) {
  // 0 stands for no move and must stay 0; flipping its squares would turn it into a nonzero word.
  if (m == 0) return 0;
  MOVE from = move_from(m) ^ 56, to = move_to(m) ^ 56;
  PIECE captured = move_captured(m);
  if (captured != EMPTY && captured <= BKING) captured = PIECE(captured <= WKING ? captured + 6 : captured - 6);
  return (to << 24) | (from << 16) | (m & 0xfff0u) | captured;
}

}  // namespace

void io_pbfreq() {
  char prompt[64];
  do {
    std::snprintf(prompt, sizeof prompt, "gib Frequenz (%d / Sek.) : ", pbfreq);
    // The answer goes directly into pbfreq, so a value out of range stands there until the loop
    // gets a valid one.
    ICS_input(prompt, "%d", &pbfreq, 0);
  } while (pbfreq < 1 || pbfreq > 1000);
  log_printf("Keyboard-Frequenz in Perm.Brain := %d\n", pbfreq);
}

void io_nicht() { move_list_dialogue(avoid_list, &avoid_count, "unerwuenschte Zuege", "Nicht ", "NoNo-Moves"); }

void io_nur() { move_list_dialogue(restrict_list, &restrict_count, "nur diese Zuege", "Nur ", "Only-Moves"); }

void io_help() {
  if (protocol_mode) return;
  // 1.-4. The commands with a help text, nine lines a page without the screen.
  display_hooks.show_message("moegl.Parameter: ");
  listing_begin(HELP_PAGE_LINES);
  char line[2 * HELP_LINE_WIDTH] = "";
  for (int k = 0; edition_command(k); k++) {
    const COMMAND_ENTRY& c = *edition_command(k);
    if (!c.help[0]) continue;
    char entry[HELP_LINE_WIDTH];
    std::snprintf(entry, sizeof entry, "<%s%s%s>: %s   ", "", c.name, "", c.help);
    // An entry is cut to 79 characters, so it always fits on an empty line. Writing the line out
    // before it would reach 80 keeps the strncat below from losing text.
    if (std::strlen(line) + std::strlen(entry) >= HELP_LINE_WIDTH) {
      listing_line(line);
      line[0] = 0;
    }
    std::strncat(line, entry, sizeof line - std::strlen(line) - 1);
  }
  listing_line(line);
  listing_wait_end();
  // 5.-6. The legal moves, then the hint to swi; they stay until the next command.
  display_hooks.show_message("moegliche Zuege:");
  listing_begin(0);
  line[0] = 0;
  int col = 0;
  for (int i = 1; i < zugliste_len; i++) {
    if (zugliste[i] & MV_BAD) continue;
    if (col + 9 >= HELP_LINE_WIDTH) {
      listing_line(line);
      line[0] = 0;
      col = 0;
    }
    char text[MOVE_TEXT_SIZE + 4];
    int len = move_to_text(text, zugliste[i]);
    std::strncat(text, "   ", sizeof text - std::strlen(text) - 1);
    std::strncat(line, text, sizeof line - std::strlen(line) - 1);
    col += len + 3;
  }
  listing_line(line);
  listing_line("moegliche Switches mit swi anzeigen !");
  listing_leave();
}

// prnfile itself is the on/off state, with null for off. A failed open leaves it null, so the next
// call tries again.
void io_printer() {
  if (prnfile) {
    std::fflush(prnfile);
    std::fclose(prnfile);
    prnfile = nullptr;
    display_hooks.show_message("Druckausgabe AUS");
    return;
  }
  prnfile = open_file("printer", "w");
  display_hooks.show_message(prnfile ? "Druckausgabe EIN" : "Drucker antwortet nicht!");
}

void mirror_position(BOARD* pos, MOVE* m) {
  // A separate array is needed because squares are exchanged in pairs; writing in place would
  // overwrite a piece before its partner square had read it.
  uint8_t sq[64];
  for (int s = 0; s < 64; s++) {
    PIECE p = pos->sq[s ^ 56];
    sq[s] = p == EMPTY ? PIECE(EMPTY) : p <= WKING ? PIECE(p + 6) : PIECE(p - 6);
  }
  std::memcpy(pos->sq, sq, sizeof sq);
  pos->rbtm ^= 1;
  if (pos->ep != NO_EP) pos->ep ^= 56;
  uint8_t c = pos->castling;
  // White's two castling bits move up two places and Black's move down two, which swaps the
  // rights; the upper four bits are kept.
  pos->castling = uint8_t(((c & (CR_WK | CR_WQ)) << 2) | ((c & (CR_BK | CR_BQ)) >> 2) | (c & 0xf0));
  *m = mirror_move(*m);
}

void io_spiegel() {
  // 1. Every position and move of the record, the engine's colour and the search records.
  for (int i = 0; i < game_end; i++) {
    mirror_position(&game_boards[i], &game_moves[i]);
    for (int k = 3; k < MOVE_RECORD_WORDS; k++) move_records[i][k] = int32_t(mirror_move(MOVE(move_records[i][k])));
  }
  colcmp ^= 1;
  // The position history of the mirrored game.
  int saved = zugnr;
  // Kept across the loop so that a game begun with a nonzero halfmove count does not lose it.
  uint8_t start_halfmove = locations[1].halfmove;
  for (int i = 0; i < game_end; i++) {
    // The loop borrows the globals board and zugnr to replay each position; both are set back to
    // the current position afterwards.
    board = game_boards[i];
    zugnr = i;
    init_location(i == 0 ? 1 : irreversible_move(game_moves[i]));
    jntk = 0;
  }
  locations[1].halfmove = start_halfmove;
  // Each count builds on the one before, so locations[1] must be restored first. Starting from 4,
  // two reversible moves give 5 and 6, and an irreversible one gives 0.
  for (int i = 1; i < game_end; i++)
    locations[i + 1].halfmove = irreversible_move(game_moves[i]) ? 0 : uint8_t(locations[i].halfmove + 1);
  zugnr = saved;
  // 2.
  board = game_boards[zugnr - 1];
  last_game_move = zugnr > 1 ? game_moves[zugnr - 1] : 0;
  init_db();
  display_hooks.show_board();
}
