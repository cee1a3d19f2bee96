// egdb_probe DIR FEN: runs the older edition's database step on one position, as the engine's
// move in ICS mode would, and prints what it found.
//
// Output: each message the step shows, one a line; per root move in generation order its text
// and the value the ordering used (" = " for none); then "best <move>" and "score <n>" for a
// database move, or "search" and "only <move>" for each move the search is restricted to.
#include <cstdio>
#include <string>

#include "base/data_files.h"
#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/run_flags.h"
#include "board/board.h"
#include "board/engine_tables.h"
#include "board/game_moves.h"
#include "clock/time_control.h"
#include "eg_front.h"
#include "eg_root.h"
#include "eg_state.h"
#include "eg_tables.h"
#include "input/move_entry.h"
#include "notation/fen.h"
#include "search/search_driver.h"
#include "search/search_limits.h"
#include "search/search_output.h"
#include "setup/engine_setup.h"

namespace {

constexpr int AMPLE_CLOCK_CS = 100 * 3600;

void print_message(const char* text) {
  std::printf("%s\n", text);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  set_program_path(argv[0]);
  if (argc < 3) {
    std::fprintf(stderr, "usage: egdb_probe DIR FEN\n");
    return 2;
  }
  std::string fen = argv[2];
  for (int i = 3; i < argc; i++) fen += std::string(" ") + argv[i];
  logfile = stderr;
  init_bitset();
  init_hashmuster();
  install_silent_display_hooks();
  display_hooks.show_message = print_message;
  // ICS mode with ample time: the step runs and never asks.
  protocol_mode = 1;
  swquiet = 1;
  swre = 1;
  post = 0;
  egverbose = 0;
  egdb = 1;
  own_clock_cs = opp_clock_cs = AMPLE_CLOCK_CS;
  if (!eg_dir_with_slash(argv[1], egdb_path)) {
    std::fprintf(stderr, "egdb_probe: directory over %d characters\n", EG_PATH_SIZE - 1);
    return 2;
  }
  char err[128];
  if (read_fen(fen.c_str(), &board, err, sizeof err) != 0) {
    std::fprintf(stderr, "egdb_probe: %s\n", err);
    return 2;
  }
  zugnr = 0;
  game_boards[0] = board;
  gen_game_moves();
  count_move_squares();

  MOVE move = 0;
  VALUE score = 0;
  int result = egdb_step(&move, &score);
  if (result != EGDB_SKIPPED && eg_sortvals) {
    for (int i = 0; i < eg_nroot; i++) {
      char value[EG_VALTEXT_SIZE];
      egvalstr(eg_sortvals[i], value);
      std::printf("%s %s\n", eg_roottext[i], value);
    }
  }
  char text[6];
  if (result == EGDB_PLAY) {
    coord_text(move, text);
    std::printf("best %s\nscore %d\n", text, score);
  } else {
    std::printf("search\n");
    for (int i = 0; result == EGDB_SEARCH_ONLY && i < restrict_count; i++) {
      coord_text(MOVE(restrict_list[i]), text);
      std::printf("only %s\n", text);
    }
  }
  return 0;
}
