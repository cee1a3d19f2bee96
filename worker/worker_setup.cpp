// The worker's set-up: its rc file and log, and the word "init" that builds its tables and
// attaches the engine's shared sections.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/data_files.h"
#include "base/log_streams.h"
#include "board/engine_tables.h"
#include "search/diag_section.h"
#include "search/hash_table.h"
#include "setup/engine_setup.h"
#include "setup/table_setup.h"
#include "system/files.h"
#include "system/host_info.h"
#include "worker.h"
#include "worker_pipe.h"

int log_on;
char log_dir[PROGRAM_DIR_SIZE];
// Set once by init; until then execute_word refuses the other words of its table, and finish
// removes no section names.
int tables_built;

namespace {

constexpr int RC_LINE_SIZE = 1024;

// The key includes its "=", so "TBPATH=x" matches and "tbpath =x" does not.
bool key_is(const char* line, const char* key) { return strncasecmp(line, key, std::strlen(key)) == 0; }

void apply_rc_line(const char* line) {
  const char* v = std::strchr(line, '=');
  if (!v) return;
  v++;
  if (key_is(line, "tbpath=")) {
    // The first non-empty path wins; a value set earlier is kept.
    if (!ntb_path[0]) std::snprintf(ntb_path, sizeof ntb_path, "%s", v);
  } else if (key_is(line, "tbcache=")) {
    if (ntbcacheMB <= 0) ntbcacheMB = std::atoi(v);
  } else if (key_is(line, "bbpath=")) {
    if (!bbpath[0]) std::snprintf(bbpath, sizeof bbpath, "%s", v);
  } else if (key_is(line, "logfile=")) {
    // The value is case-sensitive, unlike the key: "True" switches the log off. A yes just sets
    // the flag, as the file name needs the game number from init.
    if (std::strncmp(v, "true", 4) == 0 || std::strncmp(v, "yes", 3) == 0) {
      log_on = 1;
    } else {
      if (logfile) std::fclose(logfile);
      logfile = open_file("NUL", "w");
      log_on = 0;
    }
  }
}

// Opens the log "parsearch<game>.log" in the engine's directory, else the null device.
void open_worker_log(int game) {
  // 32 extra bytes are enough: "parsearch" 9, an int up to 11, ".log" 4 and the NUL make 25.
  char name[PROGRAM_DIR_SIZE + 32];
  std::snprintf(name, sizeof name, "%sparsearch%d.log", log_dir, game);
  std::printf("logfilnam: <%s>\n", name);
  FILE* f = nullptr;
  if (log_on) {
    if (logfile) std::fclose(logfile);
    logfile = nullptr;
    f = std::fopen(name, "w");
  }
  // No stream is left here when the log file could not be opened; with the log off, an open null
  // device stays in use.
  if (!f && !logfile) {
    f = open_file("NUL", "w");
    if (!f) {
      std::printf("can't open logfile %s\n", "NUL");
      std::exit(-1);
    }
  }
  if (f) {
    // Unbuffered, so lines already logged are in the file if the process is killed.
    std::setvbuf(f, nullptr, _IONBF, 0);
    logfile = f;
  }
}

}  // namespace

void read_worker_rc() {
  FILE* f = fopen_dir("mirkol.rc", "r");
  if (!f) {
    std::printf("could not read rc file\n");
    log_printf("could not read rc file\n");
    std::printf("info string could not read rc file\n");
    std::fflush(stdout);
    return;
  }
  char line[RC_LINE_SIZE];
  while (read_bounded_line(f, line, sizeof line)) apply_rc_line(line);
  std::fclose(f);
}

int word_init() {
  int pid, kb, max_tb, game;
  int r;
  // All four integers are read before tables_built is tested, so an ignored second init leaves the
  // pipe at the next word.
  if ((r = read_int(&pid)) != READ_OK || (r = read_int(&kb)) != READ_OK || (r = read_int(&max_tb)) != READ_OK ||
      (r = read_int(&game)) != READ_OK)
    return r;
  std::printf("ParentPid: %d\n", pid);
  std::printf("hashSizeKB: %d\n", kb);
  std::printf("maxTB: %d\n", max_tb);
  std::printf("logFile: %d\n", game);
  if (tables_built) {
    log_printf("init: a second init is ignored\n");
    return READ_OK;
  }
  ParentPid = pid;
  open_worker_log(game);
  log_printf("smp_processors: %d\n", processor_total());
  init_bitset();
  init_hashmuster();
  table_paths_from_environment();
  if (ntb_path[0]) {
    set_tb_cache();
    tb_men = register_tb_path(ntb_path);
    tb_use = tb_men > 0;
  } else {
    tb_use = 0;
  }
  count_bitbase_files();
  std::srand(unsigned(std::time(nullptr) % 63000));
  // Set even when kb is refused below: the worker then takes words, anal idles without a table and
  // rhsh can still build one.
  tables_built = 1;
  if (kb <= 0) {
    log_printf("hashSizeKB: %d refused, no table\n", kb);
  } else {
    HashConfig(kb);
  }
  map_diag_section(DIAG_PROCESSES);
  return READ_OK;
}
