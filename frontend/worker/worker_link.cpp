/*
 * Runs one helper search process and keeps it in step with the engine through a pipe that the
 * engine writes. start_worker launches the child and sends its first messages; sync_worker later
 * sends the whole game and the settings, then starts its analysis. smp_processes says whether the
 * worker takes part and pipe_fd whether it can be reached, so an idle worker has an open pipe and
 * smp_processes 1. Messages go through send, where a failed write ends the worker and leaves the
 * engine searching alone. When the shared table is replaced, the worker is told before the old one
 * is freed and after the new one exists.
 */
#include "worker/worker_link.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/data_files.h"
#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/pipe_command.h"
#include "board/search_data.h"
#include "notation/fen_epd.h"
#include "search/diag_section.h"
#include "search/hash_table.h"
#include "search/learn_file.h"
#include "search/search_limits.h"
#include "shared/game_state.h"
#include "shared/machine_info.h"
#include "shared/run_mode.h"
#include "system/child_process.h"
#include "system/pipe.h"
#include "system/shared_memory.h"


namespace {

constexpr int WORKER_EXIT_WAIT_MS = 4000;  // the worker waits 2 s after "quit" before it ends
constexpr const char* NOT_SUITED = "Warning! your system is not suited to run SMP!";

int pipe_fd = -1;  // the pipe's write end, -1 none
int worker_pid = -1;
// Stays true after the worker is gone or stopped, which keeps start_worker from launching another.
bool worker_started;
// The values the worker is known to have; -1 stands for nothing sent yet.
int sent_dpth = -1, sent_pbfq = -1, sent_shpv = -1;

void report_processes() {
  std::printf("info string smp_processes %d\n", smp_processes);
  std::fflush(stdout);
}

// The worker is gone (a write failed): it is reaped, its pipe closed, the engine searches alone.
void worker_gone() {
  // With pipe_fd at -1 the remaining sends of a running sequence return false, and smp_processes 1
  // makes worker_in_use false.
  close_pipe(pipe_fd);
  pipe_fd = -1;
  kill_child(worker_pid);
  worker_pid = -1;
  smp_processes = 1;
  log_printf("the search worker is gone, one search process\n");
  report_processes();
}

bool send(const PIPE_MESSAGE& m) {
  if (pipe_fd < 0) return false;
  // A short write counts as a lost worker too, since the reader could no longer tell where the
  // next message begins.
  if (write_pipe(pipe_fd, m.bytes, m.len) == m.len) return true;
  worker_gone();
  return false;
}

bool send_word(const char* word) {
  PIPE_MESSAGE m;
  pipe_begin(&m, word);
  return send(m);
}

bool send_int(const char* word, int v) {
  PIPE_MESSAGE m;
  pipe_begin(&m, word);
  pipe_put_int(&m, v);
  return send(m);
}

bool send_text(const char* word, const char* text) {
  PIPE_MESSAGE m;
  pipe_begin(&m, word);
  return pipe_put_text(&m, text) && send(m);
}

// Sends a setting when it differs from the value sent last.
void send_changed(const char* word, int v, int& last) {
  // last changes only after a successful send, so a value that did not get through is not taken as
  // known.
  if (v != last && send_int(word, v)) last = v;
}

bool same_start(const BOARD& a, const BOARD& b) {
  return std::memcmp(a.sq, b.sq, sizeof a.sq) == 0 && a.rbtm == b.rbtm && a.castling == b.castling && a.ep == b.ep;
}

// Messages that start or steer a search need a worker in use and a table whose stop word it reads.
bool worker_in_use() { return smp_processes > 1 && pipe_fd >= 0 && hash_entries() > 0; }

// Steps 4-8 of the start: pipe, diag section, the child, its first messages.
void launch(int game) {
  int kb = hash_entries() > 0 ? hash_config_kb : 0;
  if (kb <= 0) {
    log_printf("Error: cannot SMP without hash!\n");
    std::printf("info string Error: cannot SMP without hash!\n");
    std::fflush(stdout);
    std::exit(-1);
  }
  int read_end = -1;
  pipe_fd = create_pipe(&read_end);
  if (pipe_fd < 0) {
    log_printf("could not create pipe\n");
    smp_processes = 1;
    return;
  }
  map_diag_section(DIAG_PROCESSES);  // before the worker opens it
  char path[PROGRAM_DIR_SIZE + 16], fd_text[8];
  // No separator is added, so program_dir has to end with one.
  std::snprintf(path, sizeof path, "%sparsearch", program_dir);
  std::snprintf(fd_text, sizeof fd_text, "%d", CHILD_PIPE_FD);
  char index_text[] = "1";
  char* argv[] = {path, index_text, fd_text, nullptr};
  worker_pid = start_child(path, argv, read_end);
  // The child has its own read end. With this copy closed the worker is the only reader, so a
  // write after its death fails, which is how send notices it.
  close_pipe(read_end);
  // worker_started is still false on this path, so a later request may try again.
  if (worker_pid < 0) {
    log_printf("could not create child <%s 1 %s>\n", path, fd_text);
    close_pipe(pipe_fd);
    pipe_fd = -1;
    unmap_diag_section();
    smp_processes = 1;
    return;
  }
  worker_started = true;
  log_printf("created child, handle %d\n", worker_pid);
  smp_processes = 2;
  send_ihsh_hook = send_ihsh;
  PIPE_MESSAGE m;
  pipe_begin(&m, nullptr);
  if (!pipe_put_text(&m, program_dir) || !send(m)) return;
  pipe_begin(&m, PIPE_INIT);
  pipe_put_int(&m, ParentPid);
  pipe_put_int(&m, kb);
  pipe_put_int(&m, tb_men);
  pipe_put_int(&m, game);
  send(m);
}

}  // namespace

void start_worker() {
  int game = partie_nr;
  auto_hash = 0;
  if (smp_processes > 1) {
    if (pipe_fd >= 0) {
      // The worker idled since "SMP Processes 1": it searches again from the next game sent.
      smp_processes = 2;
      worker_resync = 1;
      report_processes();
    } else if (worker_started) {
      // A worker is never started twice.
      smp_processes = 1;
      report_processes();
    } else {
      bool nt = nt_family != 0;
      // Too few processors bring just the warning: with nt_family set and one processor the worker
      // is still launched. With nt_family 0 the engine stays at one process.
      if (!nt || processor_count < smp_processes) {
        if (uci_mode) std::printf("info string %s\n", NOT_SUITED);
        else display_hooks.show_message(NOT_SUITED);
        log_printf("%s\n", NOT_SUITED);
      }
      if (nt) launch(game);
      else smp_processes = 1;
      report_processes();
    }
  }
  log_printf("smp_processors: %d\n", smp_processors);
}

void sync_worker() {
  worker_resync = 0;
  if (!worker_in_use()) return;
  if (same_start(game_boards[0], start_board)) {
    if (!send_word(PIPE_STRT)) return;
  } else {
    char fen[FEN_TEXT_SIZE];
    pos_to_fen(game_boards[0], fen);
    if (!send_text(PIPE_FENP, fen)) return;
  }
  // zugnr is the next free index: at 4 the moves 1, 2 and 3 are sent, at 1 none.
  for (int k = 1; k < zugnr && k <= MAX_PARTIEZUEGE; k++) {
    char text[PIPE_MOVE_MAX];
    pipe_move_text(game_moves[k], text);
    if (!send_text(PIPE_MOVE, text)) return;
  }
  send_changed(PIPE_DPTH, max_it - 1, sent_dpth);
  send_changed(PIPE_PBFQ, pbfreq, sent_pbfq);
  send_changed(PIPE_SHPV, swsmppv, sent_shpv);
  if (uci_mode && !uci_allow_ntb) send_int(PIPE_ALTB, 0);
  if (uci_mode && !uci_allow_bb) send_int(PIPE_ALBB, 0);
  // The sends of the settings above ignore their results; a failure shows here, because
  // worker_gone has set pipe_fd to -1.
  if (pipe_fd < 0) return;
  if (send_int(PIPE_ANAL, uci_mode ? kvarmode : 1)) analysis_number++;
}

void send_ihsh() {
  if (worker_in_use()) send_word(PIPE_IHSH);
}

// Unlike send_ihsh this also reaches an idle worker, which has to let go of the table as well.
void send_fhsh() {
  if (pipe_fd >= 0) send_word(PIPE_FHSH);
}

void send_rhsh(int hash_kb) {
  if (pipe_fd >= 0 && hash_entries() > 0) send_int(PIPE_RHSH, hash_kb);
}

void rebuild_hash_tables(int kb) {
  send_fhsh();
  free_hashtabs();
  HashConfig(kb);
  // The worker gets hash_config_kb, the same figure launch passes at the start, and not the
  // requested kb.
  send_rhsh(hash_config_kb);
}

void stop_worker() {
  if (pipe_fd < 0) return;
  // The search is stopped first, so that the worker can turn to the quit message.
  stop_analysis();
  send_word(PIPE_QUIT);
  unmap_diag_section();
  close_pipe(pipe_fd);
  pipe_fd = -1;
  if (!wait_child(worker_pid, WORKER_EXIT_WAIT_MS)) kill_child(worker_pid);
  worker_pid = -1;
}

void remove_orphan_sections() {
  section_remove_orphans("MirkolHash");
  section_remove_orphans("MirkolSMPdiag");
}
