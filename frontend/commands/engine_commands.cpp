/*
 * Handlers for the node limit, engine-against-itself play, the two hash tables, the static
 * evaluation, the castling rights and the reset. They mostly set globals that the search reads
 * later. The hash commands also install the console's size question and, for the main table, keep
 * the worker informed. Several ask through ICS_input, which is why the command table bars them in
 * protocol modes.
 */
#include "commands/engine_commands.h"

#include <cstdio>
#include <cstring>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/run_flags.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/engine_tables.h"
#include "board/search_data.h"
#include "clock/level_table.h"
#include "clock/time_control.h"
#include "eval/evaluate.h"
#include "eval/pawn_hash.h"
#include "input/line_input.h"
#include "search/hash_table.h"
#include "search/search_driver.h"
#include "search/search_limits.h"
#include "shared/game_state.h"
#include "worker/worker_link.h"

namespace {

constexpr int BOTH_SIDES_LIMIT = 499;           // moves of "beide"; 999 plies stand for no end
constexpr int BOTH_SIDES_ENDLESS = 999;
constexpr int BEEP_LIMIT = 100;
constexpr int HASH_INDEXES = 18;
constexpr int MAX_PROBE_COUNT = 8;
constexpr int WORKER_PROBES = 4;
constexpr int HASH_CONFIG_RESERVE_KB = 128;  // HashConfig keeps this much of a budget back

// The console's size question of Hashsize: the index of the size, then the probes.
void ask_hash_size(int* index, int* probe_count) {
  char prompt[PROMPT_SIZE];
  int n = std::snprintf(prompt, sizeof prompt, "Hashsize (0: %ldK 1: %ldK", long(hashsizes[0] / 1024),
                        long(hashsizes[1] / 1024));
  // snprintf returns the length it wanted, so n can pass the end of prompt; each further write
  // first checks that n is still inside.
  for (int i = 2; i < HASH_INDEXES && n < int(sizeof prompt); i++)
    n += std::snprintf(prompt + n, sizeof prompt - size_t(n), ", %d: %ldK", i, long(hashsizes[i] / 1024));
  if (n < int(sizeof prompt)) std::snprintf(prompt + n, sizeof prompt - size_t(n), "): ");
  do ICS_input(prompt, "%d", index, sizeof *index);
  while (*index < 0 || *index >= HASH_INDEXES);
  // A worker attaches the table with its 4 probes: the section must have the same size.
  if (smp_processes > 1) {
    *probe_count = WORKER_PROBES;
    return;
  }
  std::snprintf(prompt, sizeof prompt, "#Probes(<=%d): ", MAX_PROBE_COUNT);
  do ICS_input(prompt, "%d", probe_count, sizeof *probe_count);
  while (*probe_count < 1 || *probe_count > MAX_PROBE_COUNT);
}

int ask_pawn_hash_size(const char* prompt) {
  int index = -1;
  ICS_input(prompt, "%d", &index, sizeof index);
  // Stays -1 if the input stores no number.
  return index;
}

}  // namespace

void show_switch(const char* what, int on) {
  char text[32];
  std::snprintf(text, sizeof text, "%s %s", what, on ? "ein" : "aus");
  show_and_log_line(text);
}

void io_n() {
  long n = long(node_limit);
  char prompt[80];
  std::snprintf(prompt, sizeof prompt, "wieviele Knoten soll ich vorausblicken (%ld)? ", n);
  // A limit below 10 nodes is asked for again.
  do ICS_input(prompt, "%ld", &n, sizeof n);
  while (n < 10);
  node_limit = n;
  log_printf("Fnodel:= %ld\n", n);
  // The node limit replaces the clock: time control, fixed times and level are all switched off.
  time_control_on = 0;
  abstimlimit = 0;
  fixed_time = 0;
  level = 0;
}

void io_beide() {
  int n;
  do ICS_input("Wieviele Zuege (0=ewig): ", "%d", &n, sizeof n);
  while (n < 0 || n > BOTH_SIDES_LIMIT);
  // Counted in plies: 3 moves give 6. The largest answer, 499, gives 998 and so cannot be mistaken
  // for the endless 999.
  go_moves = n ? 2 * n : BOTH_SIDES_ENDLESS;
}

void io_beep() {
  // The command table has no ASKS mark for this command, so the handler itself keeps the question
  // from taking an interface's next line.
  if (protocol_mode) return;
  int n;
  ICS_input("Wieviele Beeps: ", "%d", &n, sizeof n);
  for (int i = 0; i < n && i < BEEP_LIMIT; i++) display_hooks.ring_bell();
}

void io_hash() {
  int on = !hash_on;
  show_switch("Hashing", on);
  if (on) {
    hash_size_question = ask_hash_size;
    int saved = hashsize_preset;
    // The preset is put aside for this one call and restored afterwards, whether or not the table
    // could be made.
    hashsize_preset = -1;
    hash_on = Hashsize();
    hashsize_preset = saved;
    if (!hash_on) {
      display_hooks.show_message("kein Platz");
      log_printf("kein Platz!\n");
      // Leaves before hash_config_kb changes and before the worker is told of a table.
      return;
    }
    // The budget from which HashConfig builds this very table, for the worker and a later start.
    hash_config_kb = int(int64_t(hash_entries()) * 16 / 1024) + HASH_CONFIG_RESERVE_KB;
    // With 65536 entries the budget is 65536 * 16 / 1024 + 128 = 1152 KB.
    send_rhsh(hash_config_kb);
  } else {
    // The worker is told before the table is released here.
    send_fhsh();
    free_hash();
    hash_on = 0;
  }
}

void io_phash() {
  int on = !phash_on;
  show_switch("PawnHashing", on);
  if (on) {
    phash_ask = ask_pawn_hash_size;
    int saved = phash_preset;
    phash_preset = -1;
    PawnHashsize();
    phash_preset = saved;
    // phash_on is not set in this function; the test relies on PawnHashsize having done it.
    if (!phash_on) {
      display_hooks.show_message("kein Platz");
      log_printf("kein Platz!\n");
    }
  } else {
    free_pawnhash();
  }
}

void io_p() {
  init_db();
  alpha[0] = -ZV;
  beta[0] = ZV;
  prepare_root_eval();
  iteration = 0;
  mvi[-1] = 0;
  // The evaluation may overwrite this entry of the search data, so it is put back after the
  // display.
  int saved = mvvalue[0];
  EVAL_BREAKDOWN breakdown;
  display_hooks.show_evaluation(eval_breakdown(&breakdown));
  mvvalue[0] = saved;
}

void io_R() {
  char text[48];
  std::snprintf(text, sizeof text, "W: %s %s  S: %s %s", board.castling & CR_WK ? "0-0" : "",
                board.castling & CR_WQ ? "0-0-0" : "", board.castling & CR_BK ? "0-0" : "",
                board.castling & CR_BQ ? "0-0-0" : "");
  show_and_log_line(text);
}

void io_reset() {
  // Only marks the setup as due. With match_end at 0 command_loop also finds no recorded moves
  // left to replay.
  full_setup_pending = 1;
  match_end = 0;
}
