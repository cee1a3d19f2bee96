/*
 * Turns the result code in Partieende into messages, protocol lines and the decision whether the
 * program goes on. draw_test sets the code for a drawn position, report_ics_result may change it
 * to a loss before printing, and end_of_game reads it last. The flag result_reported links the
 * latter two: once the ICS line is out, end_of_game prints no second result in protocol mode.
 * finish_game handles the summary, the EPD answer and the log.
 */
#include "game/game_result.h"

#include <cstdio>
#include <cstring>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "board/draw_tests.h"
#include "input/line_input.h"
#include "search/search_limits.h"
#include "shared/edition_hooks.h"
#include "shared/game_state.h"
#include "shared/log_files.h"
#include "shared/run_mode.h"
#include "suites/epd_answer.h"
#include "suites/test_summary.h"
#include "system/files.h"

namespace {

const char* colour_word(int side) { return side == WHITE ? "White" : "Black"; }

// The end-of-game text of the result code; null for none.
const char* result_message(int code) {
  switch (code) {
    // Without a final code the last value decides: -40 reads as losing, 40 as winning, and -32 to
    // 32 as a draw.
    case GAME_RUNNING: return last_value < -32 ? "ich verliere" : last_value > 32 ? "ich gewinne" : "unentschieden";
    case STALEMATE: return "unentschieden durch Patt!";
    case ENGINE_MATED: return "du hast gewonnen!";
    case ENGINE_MATES: return "ich habe gewonnen";
    case REPETITION: return "Remis durch 3x Stellungswiederholung!";
    case FIFTY_MOVES: return "Remis wegen 50 Zuege-Regel!";
    case MATERIAL_DRAW: return "Remis durch Material!";
    case ENGINE_RESIGNS: return "ich gebe auf!";
    case OPPONENT_RESIGNS: return "Gegner gibt auf, ich habe gewonnen!";
    default: return nullptr;
  }
}

// The ICS result line of the result code.
void ics_result_line(int code, char* out, size_t size) {
  switch (code) {
    case STALEMATE: case REPETITION: case FIFTY_MOVES: case MATERIAL_DRAW:
      std::snprintf(out, size, "Draw");
      break;
    // The side named is the one giving mate, so an engine mated as White yields "Black mates".
    case ENGINE_MATED: std::snprintf(out, size, "%s mates", colour_word(colcmp ^ 1)); break;
    case ENGINE_MATES: std::snprintf(out, size, "%s mates", colour_word(colcmp)); break;
    case ENGINE_RESIGNS: std::snprintf(out, size, "%s resigns", colour_word(colcmp)); break;
    default: std::snprintf(out, size, "Fertig"); break;
  }
}

// A lost ICS game keeps a copy of the main log.
void copy_loss_log() {
  char command[3 * NAME_SIZE + 16];
  // This command text is only logged; copy_file does the copying.
  std::snprintf(command, sizeof command, "%s %s %s > %s\n", "copy", logfile_name, lossfile_name, "NUL");
  log_printf("Kopieren: %s\n", command);
  if (!copy_file(logfile_name, lossfile_name)) log_printf("copy of %s failed\n", logfile_name);
}

}  // namespace

int draw_test() {
  int code = check_draw();
  if (code == 0) return 0;
  char text[96];
  int drawn = 1;
  switch (code) {
    case REPETITION:
      // Plies become move numbers: plies 13 and 14 both give 7, plus the offset of a game that
      // started later.
      std::snprintf(text, sizeof text, "REMIS durch Stellungswiederholung Zuege %d und %d",
                    (repetition_plies[1] + 1) / 2 + Zugnr_Offset, (repetition_plies[0] + 1) / 2 + Zugnr_Offset);
      break;
    case FIFTY_MOVES: std::snprintf(text, sizeof text, "REMIS durch 50 Zuege-Regel"); break;
    case MATERIAL_DRAW: std::snprintf(text, sizeof text, "REMIS durch Material"); break;
    default:
      std::snprintf(text, sizeof text, "unbekannter Remis-Code %d", code);
      // An unknown code is shown and logged but does not count as a draw.
      drawn = 0;
      break;
  }
  if (drawn) Partieende = code;
  display_hooks.show_message(text);
  log_printf("%s\n", text);
  // In UCI or analysis mode the draw is only reported: the code goes back to running and the
  // caller sees 0, so play continues.
  if (uci_mode || autoana) {
    Partieende = GAME_RUNNING;
    return 0;
  }
  return drawn;
}

void report_ics_result() {
  if (result_reported) return;
  // A result text against the engine's colour overrides the code with ENGINE_MATED, which also
  // selects the log copy below.
  if ((colcmp == BLACK && std::strncmp(result_text, "1-0", 3) == 0) ||
      (colcmp == WHITE && std::strncmp(result_text, "0-1", 3) == 0))
    Partieende = ENGINE_MATED;
  // In Fritz mode a last value of -65 counts as a loss, -64 does not.
  if (fritz_mode && last_value < -64) Partieende = ENGINE_MATED;
  char line[64];
  ics_result_line(Partieende, line, sizeof line);
  // Needs the final code from the tests above, and runs before the closing line is logged.
  if ((Partieende == ENGINE_MATED || Partieende == ENGINE_RESIGNS) && swlogfile) copy_loss_log();
  log_printf("ICS-Ende: %s\n", line);
  std::printf("%s\n", line);
  std::fflush(stdout);
  result_reported = 1;
}

void finish_game() {
  if (swsummary && summary_file) summary_totals();
  write_epd_answer();
  // The log stays open only in Fritz mode with no full setup pending; otherwise it is closed after
  // the summary and EPD steps.
  if (!(fritz_mode && !full_setup_pending)) close_logfile();
}

void end_of_game() {
  if (!(protocol_mode && result_reported)) {
    // Codes without a text, such as 400, show no message.
    if (const char* text = result_message(Partieende)) display_hooks.show_message(text);
    if (protocol_mode) {
      if (Partieende == ENGINE_MATED || Partieende == ENGINE_MATES) {
        std::printf("%s mates\n", colour_word(Partieende == ENGINE_MATED ? colcmp ^ 1 : colcmp));
      } else if (Partieende == STALEMATE || Partieende == REPETITION || Partieende == FIFTY_MOVES ||
                 Partieende == MATERIAL_DRAW) {
        std::printf("Draw\n");
      }
      std::fflush(stdout);
    }
  }
  // The request is used up here, so it skips the question for one game only.
  if (new_game_request) {
    quit_program = 0;
    new_game_request = 0;
  } else if (protocol_mode || edition_hooks.no_game_question()) {
    quit_program = 1;
  } else {
    char answer[16];
    // Asks again until the answer starts with a lower-case j, n or x; only j keeps the program
    // running.
    do ICS_input("noch eine Partie (j/n)? ", "%s", answer, sizeof answer);
    while (answer[0] != 'j' && answer[0] != 'n' && answer[0] != 'x');
    quit_program = answer[0] == 'j' ? 0 : 1;
  }
}
