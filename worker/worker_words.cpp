// The word table: what each pipe message does in the worker.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/pipe_command.h"
#include "base/run_flags.h"
#include "base/time_utils.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "search/diag_section.h"
#include "search/hash_table.h"
#include "search/learn_file.h"
#include "search/search_driver.h"
#include "search/search_limits.h"
#include "setup/table_setup.h"
#include "system/pipe.h"
#include "worker.h"
#include "worker_pipe.h"

namespace {

constexpr int MAX_ANALYSIS_LINES = 8;
// dpth stores depth + 1 in max_it, so this keeps it within MAX_PLY, the value begin_game sets.
constexpr int MAX_DEPTH = MAX_PLY - 1;

int clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Reads one integer for a setting and logs it with its name.
int read_setting(const char* name, int* v, int lo, int hi) {
  int n;
  int r = read_int(&n);
  // A failed read leaves *v as it was. A value out of range is clamped, not refused: 5 for swsmppv
  // becomes 1.
  if (r != READ_OK) return r;
  *v = clamp(n, lo, hi);
  log_printf("%s: %d\n", name, *v);
  return READ_OK;
}

int word_anal() {
  int n;
  int r = read_int(&n);
  if (r != READ_OK) return r;
  kvarmode = clamp(n, 1, MAX_ANALYSIS_LINES);
  if (kvarmode > 1) log_printf("kvarmode ist %d\n", kvarmode);
  // Counted before the early returns below, so an idle analysis uses up a number as well.
  analysis_number++;
  // The record counts this search from now on, also when it does not run.
  nodes = 0;
  write_diag_record(smp_index);
  if (!game_ok || !hash_entries()) {
    log_printf("anal %u: no game or no table, idle\n", analysis_number);
    return READ_OK;
  }
  // The stop word is compared with the analysis number: for the third anal, 3 or more means it was
  // stopped before it began, while 2 concerns an earlier one.
  if (read_stop_word() >= analysis_number) {
    log_printf("anal %u: already stopped\n", analysis_number);
    return READ_OK;
  }
  board = game_boards[zugnr - 1];
  // The flags are worked out anew each time, because the two uci_mode tests below can clear them
  // and a later analysis may allow the tables again.
  tb_use = ntb_path[0] || tb_men > 0 ? 1 : 0;
  bb5_ok = n_ktbkt || n_kdbkd ? 1 : 0;
  bbp_ok = n_kppkp ? 1 : 0;
  if (uci_mode && !uci_allow_ntb) tb_use = 0;
  if (uci_mode && !uci_allow_bb) bb5_ok = bbp_ok = 0;
  colcmp = board.rbtm;
  last_game_move = zugnr > 1 ? game_moves[zugnr - 1] : 0;
  gen_game_moves();
  init_db();
  nodes = 0;
  PV_len[0] = 0;
  if (side_in_check()) last_game_move |= MV_CHECK;
  // execute_word returns after the search, so the command loop reads no word meanwhile; a stop
  // comes through the stop word.
  search();
  log_printf("%8.8d search_ply_zero: *p_stop_analysis %d\n", int(std::time(nullptr)), int(read_stop_word()));
  return READ_OK;
}

int word_dpth() {
  int d;
  int r = read_setting("depth", &d, 0, MAX_DEPTH);
  if (r == READ_OK) {
    // begin_game resets max_it, so dpth has to follow the start position. Depth 12 gives max_it
    // 13.
    max_it = d + 1;
    fixed_time = 0;
    time_control_on = 0;
  }
  return r;
}

int word_pbfq() { return read_setting("pbfreq", &pbfreq, 1, 1 << 30); }
int word_shpv() { return read_setting("swsmppv", &swsmppv, 0, 1); }
int word_altb() { return read_setting("uci_allow_ntb", &uci_allow_ntb, 0, 1); }
int word_albb() { return read_setting("uci_allow_bb", &uci_allow_bb, 0, 1); }

int word_ihsh() {
  FS = 0;
  init_history();
  return READ_OK;
}

int word_fhsh() {
  free_hashtabs();
  return READ_OK;
}

int word_rhsh() {
  int kb;
  int r = read_int(&kb);
  if (r != READ_OK) return r;
  log_printf("hashSizeKB: %d\n", kb);
  // Refused before free_hashtabs, so the old table stays.
  if (kb <= 0) {
    log_printf("rhsh: %d KB refused\n", kb);
    return READ_OK;
  }
  free_hashtabs();
  HashConfig(kb);
  return READ_OK;
}

struct WORD_ROW {
  const char* word;
  // Reads the word's own arguments from the pipe, if it has some, and returns a READ_STATUS.
  int (*run)();
  bool before_init;  // allowed before "init"
};

const WORD_ROW word_table[] = {
    {PIPE_INIT, word_init, true},  {PIPE_STRT, word_strt, false}, {PIPE_FENP, word_fenp, false},
    {PIPE_MOVE, word_move, false}, {PIPE_DPTH, word_dpth, false}, {PIPE_PBFQ, word_pbfq, false},
    {PIPE_SHPV, word_shpv, false}, {PIPE_ALTB, word_altb, false}, {PIPE_ALBB, word_albb, false},
    {PIPE_ANAL, word_anal, false}, {PIPE_IHSH, word_ihsh, false}, {PIPE_FHSH, word_fhsh, false},
    {PIPE_RHSH, word_rhsh, false}, {PIPE_FZGN, word_fzgn, false}, {PIPE_UNDO, word_undo, false},
};

}  // namespace

int execute_word(const char word[4], bool* quit) {
  // Handled ahead of the table, so it works before init; the flag tells a wanted end from a closed
  // pipe, as both give READ_END.
  if (std::memcmp(word, PIPE_QUIT, 4) == 0) {
    *quit = true;
    return READ_END;
  }
  for (const WORD_ROW& row : word_table) {
    if (std::memcmp(word, row.word, 4) != 0) continue;
    // Arguments of the refused word would still be in the pipe and be read as words, so the stream
    // counts as lost.
    if (!tables_built && !row.before_init) {
      log_printf("<%.4s> before init, the stream is lost\n", row.word);
      return READ_DESYNC;
    }
    return row.run();
  }
  char text[5];
  printable_word(word, 4, text);
  log_printf("unbekannter Text: <%s>\n", text);
  return READ_OK;
}
