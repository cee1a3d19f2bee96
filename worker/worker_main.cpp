// parsearch's main routine: arguments, the directory message, the rc file, the command loop
// and the end.
#include <csignal>
#include <cstdio>
#include <cstring>

#include "base/data_files.h"
#include "base/log_streams.h"
#include "base/pipe_command.h"
#include "base/run_flags.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "search/diag_section.h"
#include "search/hash_table.h"
#include "search/search_limits.h"
#include "search/search_vars.h"
#include "system/child_process.h"
#include "system/files.h"
#include "system/pipe.h"
#include "system/process.h"
#include "system/shared_memory.h"
#include "system/signals.h"
#include "worker.h"
#include "worker_pipe.h"

namespace {

// finish sleeps in steps of 50 ms, so this gives 40 looks at the parent.
constexpr int END_WAIT_MS = 2000;

// The handler just sets a flag, which the pipe reads get by address and parent_gone checks after
// each command.
void on_term(int) { worker_ending = 1; }

// A whole non-negative number, else -1.
int whole_number(const char* s) {
  if (!*s) return -1;
  long v = 0;
  for (const char* p = s; *p; p++) {
    // The limit is tested before the next digit is added, so the largest result is 10000009 and
    // fits an int; "12x" gives -1.
    if (*p < '0' || *p > '9' || v > 1000000) return -1;
    v = v * 10 + (*p - '0');
  }
  return int(v);
}

// When the engine dies the worker gets another parent, so the process id no longer matches. While
// ParentPid is 0, just the flag counts.
bool parent_gone() { return worker_ending || (ParentPid && parent_process_id() != ParentPid); }

// 7. The end. After the engine is gone (not after "quit") its section names go too.
int finish(bool engine_may_be_gone) {
  unmap_diag_section();
  free_hashtabs();
  std::printf("Feierabend\n");
  std::fflush(stdout);
  log_printf("Feierabend\n");
  if (logfile) std::fclose(logfile);
  logfile = nullptr;
  bool removed = false;
  for (int waited = 0; waited < END_WAIT_MS; waited += 50) {
    // The names need the ParentPid that init stores. The pipe can close before the engine process
    // is gone, so its end is polled for, and the names are removed once.
    if (engine_may_be_gone && !removed && tables_built && parent_gone()) {
      char name[64];
      std::snprintf(name, sizeof name, "MirkolHash%d", ParentPid);
      section_remove_name(name);
      std::snprintf(name, sizeof name, "MirkolSMPdiag%d", ParentPid);
      section_remove_name(name);
      removed = true;
    }
    sleep_ms(50);
  }
  return 0;
}

// 3. The directory message.
bool read_directory() {
  int len;
  if (read_int(&len) != READ_OK) {
    std::printf("Error reading pipe\n");
    return false;
  }
  static char text[PIPE_DIR_MAX];
  // Checked before the read, since text holds PIPE_DIR_MAX bytes and len counts the closing NUL.
  if (len < 1 || len > PIPE_DIR_MAX) {
    std::printf("Error reading pipe\n");
    log_printf("directory: length %d out of 1..%d\n", len, PIPE_DIR_MAX);
    return false;
  }
  int got = read_pipe(pipe_in, text, len, &worker_ending);
  if (got != len || text[len - 1] != 0) {
    std::printf("Error reading pipe\n");
    return false;
  }
  std::printf("%d Bytes read: <%.*s>\n", got, got, text);
  // The NUL needs room too, so a text as long as program_dir is refused and the old directory
  // stays.
  if (std::strlen(text) < sizeof program_dir) std::snprintf(program_dir, sizeof program_dir, "%s", text);
  else log_printf("directory too long, %s kept\n", program_dir);
  std::snprintf(log_dir, PROGRAM_DIR_SIZE, "%s", program_dir);
  std::printf("flogfilnam: <%sparsearch%%d.log>\n", log_dir);
  std::fflush(stdout);
  return true;
}

void worker_defaults() {
  protocol_mode = uci_mode = 1;
  smp_processes = 2;
  sw_statistics = 1;
  kvarmode = 1;
  maxzgz = 0;
}

}  // namespace

int worker_main(int argc, char** argv) {
  // The engine's console signals are not ours; its death ends us.
  ignore_signal(SIGINT);
  ignore_signal(SIGHUP);
  ignore_signal(SIGPIPE);
  // The handler goes in before die_with_parent, so a SIGTERM sent at the engine's death sets the
  // flag instead of killing the worker at once.
  install_signal(SIGTERM, on_term);
  die_with_parent(SIGTERM);
  // Log lines go to the null device until init can open a real file.
  logfile = open_file("NUL", "w");
  // 1.-2.
  for (int i = 0; i < argc; i++) std::printf("%d: <%s>\n", i, argv[i]);
  std::printf("\n");
  if (argc != 3) {
    std::printf("Error: argc is %d\n", argc);
    return finish(false);
  }
  smp_index = whole_number(argv[1]);
  if (smp_index < 1 || smp_index >= DIAG_PROCESSES) {
    std::printf("Error: process index <%s>\n", argv[1]);
    return finish(false);
  }
  pipe_in = whole_number(argv[2]);
  if (!descriptor_is_open(pipe_in)) {
    std::printf("info string Error: [%d] Read from Pipe\n", 9);
    std::printf("Error reading pipe\n");
    std::fflush(stdout);
    return 0;
  }
  worker_defaults();
  // 3.-5.
  if (!read_directory()) return 0;
  read_worker_rc();
  autoana = 1;
  time_control_on = 0;
  fixed_time = 0;
  // 6. The command loop; a closed pipe ends it like "quit".
  for (;;) {
    char word[5];
    bool quit = false;
    int r = read_word(word);
    if (r == READ_OK) r = execute_word(word, &quit);
    // The parent is checked after each word, so a worker whose engine died ends even while
    // complete words still arrive.
    if (r == READ_OK && !parent_gone()) continue;
    if (r == READ_DESYNC) log_printf("the pipe's stream is lost, the worker ends\n");
    // After quit the engine keeps its section names; a closed or lost stream lets finish remove
    // them once the parent is gone.
    return finish(!quit);
  }
}
