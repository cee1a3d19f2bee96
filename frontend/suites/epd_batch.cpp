/*
 * Runs every readable position of an EPD file through the engine and writes its line again with
 * move, depth, value and variation appended. The command function opens both files and then loops:
 * a record is read into the shared line buffer, checked and set up by take_position, and handed to
 * analyse_record, which appends to that same buffer and writes it out. Since line holds the record
 * from reading to output, nothing may read the next record before the current one is written.
 * Records that fail a check are left out of the output.
 */
#include "suites/epd_batch.h"

#include <cstdio>
#include <cstring>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "clock/time_control.h"
#include "game/engine_move.h"
#include "input/line_input.h"
#include "notation/epd_file.h"
#include "notation/fen_epd.h"
#include "notation/target_moves.h"
#include "positions/position_check.h"
#include "positions/position_source.h"
#include "search/learn_file.h"
#include "shared/edition_hooks.h"
#include "shared/game_state.h"
#include "shared/run_mode.h"
#include "suites/epd_answer.h"
#include "suites/test_summary.h"
#include "system/files.h"

namespace {

// The name buffers are 8 bytes larger than this, so ".epd" still fits behind a name of full
// length.
constexpr int FILE_NAME_SIZE = 1024;
constexpr int RECORD_TEXT_SIZE = 132;

char line[EPD_ANSWER_SIZE];  // the position line read, with the analysis appended

// Looks for the end of line afresh on each call; snprintf cuts text that does not fit, and the
// buffer stays terminated.
void append(const char* text) {
  size_t used = std::strlen(line);
  if (used < sizeof line) std::snprintf(line + used, sizeof line - used, "%s", text);
}

void message(const char* format, const char* name) {
  char text[FILE_NAME_SIZE + 64];
  std::snprintf(text, sizeof text, format, name);
  show_and_log_line(text);
}

// The position of the line into board when it is one the engine can play; else its reason was
// shown and board is unchanged.
bool take_position(const char* text) {
  // The first parse goes to a scratch board, so a record with impossible men counts is refused
  // before the game position is touched.
  BOARD probe;
  if (!epdfen_to_pos(text, &probe) || !men_counts_fit(probe)) return false;
  // The king and validity checks take no board argument and need the new position in board, so the
  // old one is kept for the way back.
  BOARD kept = board;
  if (epd_to_pos(text, &board) != 0) return false;
  int white_king, black_king;
  find_kings(&white_king, &black_king);
  if (position_is_valid(white_king, black_king, true)) return true;
  board = kept;
  return false;
}

// A position without a legal move: mate or stalemate.
void append_no_move() {
  init_db();
  // Mate is written as -32767 and stalemate as 0, both with depth 0 and an empty pv.
  append(side_in_check() ? " acd 0; ce -32767; pv;" : " acd 0; ce 0; pv;");
}

bool has_legal_move() {
  gen_game_moves();
  // Moves start at entry 1, and zugliste_len is one past the last; entries marked MV_BAD do not
  // count as legal.
  for (int i = 1; i < zugliste_len; i++)
    if (!(zugliste[i] & MV_BAD)) return true;
  return false;
}

// 6. One record: set up as a fresh game, searched, the line written.
void analyse_record(FILE* out, const char* text) {
  // PV_len[0] decides below whether a pm is written, so a line left from the previous record must
  // not survive.
  for (int p = 0; p < PLY_ARRAY; p++) PV_len[p] = 0;
  bestv[0] = 0;
  iteration = 0;
  if (text[0]) {
    log_printf("%s\n", text);
    display_hooks.show_title(text);
  }
  if (logfile) print_board(logfile, board.sq);
  init_db();
  // The position becomes the start of a new game record; the command restores board from this
  // entry when the batch ends.
  game_boards[0] = board;
  for (int k = 0; k < MOVE_RECORD_WORDS; k++) move_records[0][k] = current_move_record[k];
  zugnr = 1;
  game_end = 1;
  last_game_move = 0;
  out_of_book = 1;
  book_retry = 0;
  engine_clock_running = 0;
  read_learn();
  init_history();
  total_time = 0;
  display_hooks.show_board();
  edition_hooks.new_position();
  display_hooks.position_changed();
  if (!has_legal_move()) {
    append_no_move();
  } else {
    computer_move();
    if (PV_len[0] > 0) {
      char pm[MOVE_TEXT_SIZE + 16];
      std::snprintf(pm, sizeof pm, " pm \"%s\";", move_str(PV[0][0]));
      append(pm);
    }
    char acd[24];
    std::snprintf(acd, sizeof acd, " acd %d;", iteration);
    append(acd);
    // This comes last because it changes the game position.
    append_ce_pv(line);
  }
  std::fprintf(out, "%s\n", line);
  // Each finished line is flushed before the next search, so a batch broken off keeps its results
  // so far.
  std::fflush(out);
}

}  // namespace

void io_epdpfga() {
  // 1. The input file.
  char in_name[FILE_NAME_SIZE + 8], out_name[FILE_NAME_SIZE + 8];
  FILE* in = nullptr;
  // Each name is tried as typed and then with ".epd"; the question repeats until a file opens or
  // the answer begins with '0'.
  for (;;) {
    ICS_input("Gib EPD-Eingabedatei(0=exit): ", "%s", in_name, FILE_NAME_SIZE);
    if (in_name[0] == '0') return;
    if ((in = open_readable(in_name))) break;
    std::strcat(in_name, ".epd");
    if ((in = open_readable(in_name))) break;
    message("kann EPD_EingabeDatei %s nicht oeffnen", in_name);
  }
  // 2.-3. The output file, never the input itself.
  log_printf("\nEPD-Analyse von %s\n\n", in_name);
  ICS_input("Gib EPD-Ausgabedatei(0=exit): ", "%s", out_name, FILE_NAME_SIZE);
  if (out_name[0] == '0') {
    std::fclose(in);
    return;
  }
  if (!std::strstr(out_name, ".epd")) std::strcat(out_name, ".epd");
  // The comparison must come before fopen, because mode "w" would already have emptied the input.
  FILE* out = same_file(in, out_name) ? nullptr : std::fopen(out_name, "w");
  if (!out) {
    message("kann EPD-AusgabeDatei %s nicht oeffnen", out_name);
    std::fclose(in);
    return;
  }
  // 4.-5.
  if (swsummary && !summary_file) {
    position_points = 1;
    summary_file = open_summary();
  }
  swlearn = 0;
  int count = 0;
  position_number = 0;
  // 6. The records.
  static char record_text[RECORD_TEXT_SIZE];
  int r;
  while ((r = read_epd_text(in, line, EPD_LINE_SIZE)) != 0) {
    count++;
    // Counted before the checks, so a dropped record uses up a number too.
    position_number++;
    // Target moves belong to one record; without this a record that has none would inherit those
    // of the one before.
    seeked_movcnt = 0;
    target_avoid = 0;
    if (r < 0) continue;  // a line too long for the buffer, reported and dropped
    read_epd_line(in, &count, line, EPD_LINE_SIZE, record_text, sizeof record_text, nullptr);
    if (!skip_epdfen(line)) continue;
    zugnr = 1;
    if (!take_position(line)) continue;
    analyse_record(out, record_text);
  }
  // 7. Both files closed; the game position is the last record's.
  std::fclose(in);
  // The error flag must be read before fclose ends the stream; fclose itself can still fail while
  // writing buffered data.
  bool failed = std::ferror(out) != 0;
  if (std::fclose(out) != 0 || failed) message("Fehler beim Schreiben von %s", out_name);
  board = game_boards[0];
  zugnr = 1;
  game_end = 1;
  Partieende = GAME_RUNNING;
  init_db();
}
