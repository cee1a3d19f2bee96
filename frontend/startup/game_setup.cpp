#include "startup/game_setup.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/data_files.h"
#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/time_utils.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/draw_tests.h"
#include "board/material.h"
#include "board/search_data.h"
#include "books/opening_book.h"
#include "clock/level_table.h"
#include "clock/time_control.h"
#include "commands/config_file.h"
#include "commands/edition.h"
#include "console/display.h"
#include "files/game_file.h"
#include "input/line_input.h"
#include "notation/epd_file.h"
#include "positions/position_source.h"
#include "search/hash_table.h"
#include "search/learn_file.h"
#include "search/search_limits.h"
#include "search/search_output.h"
#include "search/search_vars.h"
#include "shared/game_state.h"
#include "shared/log_files.h"
#include "shared/machine_info.h"
#include "shared/run_mode.h"
#include "startup/rc_file.h"
#include "startup/startup.h"
#include "suites/test_summary.h"
#include "system/process.h"
#include "uci/uci_link.h"
#include "worker/worker_link.h"

namespace {

constexpr int DEFAULT_HASH_KB = 5120;
constexpr int MAX_HASH_MB = 2097151;  // try_hash_mem x 1024 stays an int
constexpr int EPD_COMMENT_SIZE = 1024;

// Work done once per run.
bool rc_read, first_game_done, config_read, book_opened, tables_cleared, uci_done;

// 9. The defaults of the protocol modes at every game.
void protocol_defaults(bool computer_switch) {
  swre = 1;
  permbrain = 0;
  result_text[0] = 0;
  result_reported = 0;
  if (computer_switch) swcomputer = 0;
  new_total_time = -1;
  if (opponent_is_computer) moves_expected = 40;
}

// 11. The time of the game's start and the log header.
void log_header() {
  smp_processors = processor_count;
  game_start_time = int(std::time(nullptr));
  char when[CALENDAR_TEXT_SIZE];
  calendar_text(game_start_time, when);
  log_printf("%s\n", when);
  log_printf("%s %s laeuft auf %s \n  %s unter %s %s\n", program_name, version_text, machine_name, processor_name,
             system_name, system_version);
  log_printf("  Fnodel= %ld MaxPly= %d MaxIt.= %d\n", long(node_limit), maxply, max_it);
}

// 16. The opening book, once per run.
void choose_book() {
  if (!book_name[0]) std::snprintf(book_name, sizeof book_name, "opening.bok");
  char image[NAME_SIZE + 8];
  if (!book_image_name(book_name, image, sizeof image)) image[0] = 0;
  if (std::strcmp(book_name, "aus") == 0 || own_book_off) {
    swbook = 0;
    out_of_book = 1;
    display_hooks.show_message("Eroeffnungsbuch abgeschaltet");
    log_printf("Eroeffnungsbuch abgeschaltet\n");
    return;
  }
  FILE* text_book = fopen_dir(book_name, "r");
  FILE* book_image = text_book ? nullptr : fopen_dir(image, "rb");
  if (text_book) std::fclose(text_book);
  if (book_image) std::fclose(book_image);
  if (!text_book && !book_image) {
    swbook = 0;
    char text[NAME_SIZE + 64];
    std::snprintf(text, sizeof text, "kein Eroeffnungsbuch (%s) gefunden!", book_name);
    log_printf("%s\n", text);
    display_hooks.show_message(text);
    if (protocol_mode && !uci_mode) {
      std::printf("tellusererror %s\n", text);
      std::fflush(stdout);
    }
    if (!protocol_mode) ICS_input("Press Return to continue", "any", nullptr, 0);
    return;
  }
  swbook = 1;
  open_book(book_name);
}

// 19. The hash tables and the worker, in the first game only.
void make_hash_tables(bool shortcut) {
  if (!auto_hash) return;
  if (!shortcut) display_hooks.show_message("Hash-Tabellen werden belegt");
  int mb = try_hash_mem < 0 ? 0 : try_hash_mem > MAX_HASH_MB ? MAX_HASH_MB : try_hash_mem;
  if (mb) log_printf("Memory ist %ld\n", long(mb) * 1024);
  HashConfig(mb ? mb * 1024 : DEFAULT_HASH_KB);
  if (edition() == EDITION_MIRKOLUCI) start_worker();  // the older edition searches alone
  else auto_hash = 0;
}

// 23. The first position of the command line's EPD file; false when it cannot be used.
bool load_epd_file() {
  char text[NAME_SIZE + 64];
  FILE* f = std::fopen(epd_file_name, "r");
  if (!f) {
    std::snprintf(text, sizeof text, "EPD-Datei %.900s nicht gefunden", epd_file_name);
  } else {
    static char comment[EPD_COMMENT_SIZE];
    comment[0] = 0;
    BOARD pos = board;
    int r = read_epd_pos(f, 1, &pos, comment, sizeof comment);
    std::fclose(f);
    if (r == 0) {
      board = pos;
      swlearn = 0;
      init_db();
      game_boards[0] = board;
      zugnr = game_end = 1;
      out_of_book = 1;
      colcmp = board.rbtm ^ 1;
      last_game_move = 0;
      log_printf("EPD-File: %s\n", epd_file_name);
      if (comment[0]) {
        log_printf("%s\n", comment);
        display_hooks.show_title(comment);
      }
      if (logfile) print_board(logfile, board.sq);
      return true;
    }
    std::snprintf(text, sizeof text, "%.900s ist keine EPD-Datei", epd_file_name);
  }
  log_printf("%s\n", text);
  display_hooks.show_message(text);
  Partieende = NO_GAME;
  return false;
}

// 22. The game record starts with the position in board.
void start_record() {
  game_boards[0] = board;
  for (int k = 0; k < MOVE_RECORD_WORDS; k++) move_records[0][k] = current_move_record[k];
  full_setup_pending = 0;
  last_value = 0;
  drop_summary();
  position_number = 0;
  zugnr = 0;
  Zugnr_Offset = 0;
  Partieende = GAME_RUNNING;
  leave_game = 0;
  remis_agreed = 0;
  init_location(1);
  jntk = 0;
  nodes = 0;
  total_time = 0;
  m_total_time = -1;
  // Row 0 holds the interface's clock; with the clock off (a fixed time per move that no row
  // holds, or a node limit) the last game's setting goes on.
  if (level != 0 || time_control_on) set_level(level);
  check_draw();
  zugnr = 1;
  game_end = 1;
  locations[1].halfmove = 0;
}

}  // namespace

bool setup_game() {
  cur_move_record = current_move_record;
  // 1. Log names.
  name_logfile();
  bool shortcut = fritz_mode && !full_setup_pending;
  if (shortcut) {
    protocol_defaults(false);
  } else {
    // 3.-8. Output, the rc file, the logs and the UCI handshake.
    if (protocol_mode) std::setvbuf(stdout, nullptr, _IONBF, 0);
    open_trace_log();
    if (!rc_read && edition() == EDITION_MIRKOLUCI) {  // the older edition has no rc file
      rc_read = true;
      trace_printf("-------------\n");
      read_rc_file();
    }
    open_logfile();
    if (uci_mode && !uci_done) {
      uci_done = true;
      uci_init();
    }
    close_trace_log();
    if (protocol_mode) {
      choose_lossfile();
      protocol_defaults(true);
    }
    // 10.-14. The machine, the log header, the process set-up.
    if (!first_game_done) sysinfo();
    log_header();
    if (protocol_mode && !uci_mode) {
      log_printf("Running under XBoard/WinBoard\n");
      std::printf("tellics kibitz Mirkol %s on %s %s under %s %s\n", version_text, machine_name, processor_name,
                  system_name, system_version);
      std::fflush(stdout);
      if (fritz_mode) log_printf("Running under Fritz\n");
    }
    if (!first_game_done) {
      ParentPid = current_process_id();
      init_env();
    } else {
      io_clear_screen();
      display_hooks.show_board();
    }
    first_game_done = true;
    log_printf("resign_margin is %d pawns\n", resign_margin / 64);
    // 15.-16. The console configuration and the book.
    if (!protocol_mode && !config_read) {
      config_read = true;
      read_config();
    }
    if (!book_opened) {
      book_opened = true;
      choose_book();
    }
  }
  // 17.-18. Book state and the initial position.
  book_retry = swbook ? 5 : 0;
  out_of_book = swbook ? 0 : 1;
  colcmp = 1;
  last_book_zugnr = 0;
  set_initial_position();
  start_board = board;
  max_it = maxply = MAX_PLY;
  mate_search = 0;
  go_moves = 0;
  display_hooks.show_message(" ");
  // 19.-21. Hash tables, the learning file and the history.
  make_hash_tables(shortcut);
  display_hooks.show_message("");
  if (!shortcut && !tables_cleared) {
    tables_cleared = true;
    read_learn();
    init_history();
  }
  // 22.-23. The record and the EPD file.
  start_record();
  if (epd_file_name && !load_epd_file()) return false;
  // 24.-26. Clocks, the PGN file, the answer to the handshake.
  engine_clock_running = 0;
  opp_move_start = int(std::time(nullptr));
  display_hooks.show_board();
  display_hooks.show_clocks();
  if (pgn_file_name) {
    if (FILE* f = std::fopen(pgn_file_name, "r")) {
      std::fclose(f);
      load(pgn_file_name, ".pgn");
    } else {
      char text[NAME_SIZE + 32];
      std::snprintf(text, sizeof text, "can't open %.900s", pgn_file_name);
      log_printf("pgnfile_name: %s\n", text);
      display_hooks.show_message(text);
    }
  }
  if (protocol_mode) swz = 0;
  if (uci_mode) {
    std::printf("readyok\n");
    std::fflush(stdout);
    if (ucidebug) log_printf("->readyok\n");
  }
  return true;
}
