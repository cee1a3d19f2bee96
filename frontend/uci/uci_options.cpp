// io_setoption and its neighbours: the options the interface sets after the handshake.
#include "uci/uci_options.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/log_streams.h"
#include "base/move_text.h"
#include "board/search_data.h"
#include "input/line_input.h"
#include "search/hash_table.h"
#include "search/learn_file.h"
#include "search/search_limits.h"
#include "search/search_output.h"
#include "shared/game_state.h"
#include "shared/log_files.h"
#include "shared/run_mode.h"
#include "worker/worker_link.h"

int uci_debug_pv;
int uci_clear_hash = 1;
int schummel;
int tb_changed;

namespace {

constexpr const char* BLANKS = " \t\r\n";

// The token after the option name: "value" and the word after it, or null with the error logged.
const char* value_word(char* after_name, char** save) {
  // strtok_r writes into after_name, so the caller passes its own copy of the line, and the
  // returned word points into that copy. For Hash, the remaining text " value 64" gives "64".
  char* v = strtok_r(after_name, BLANKS, save);
  if (!v || std::strncmp(v, "value", 5) != 0) {
    log_printf("ERROR: did not receive value\n");
    return nullptr;
  }
  char* w = strtok_r(nullptr, BLANKS, save);
  if (!w) log_printf("ERROR: missing value\n");
  return w;
}

int is_true(const char* w) { return std::strncmp(w, "true", 4) == 0 ? 1 : 0; }

void set_hash(int mb) {
  // MB become KB here: 64 gives 65536. The call also leads a running worker through the change of
  // tables.
  rebuild_hash_tables(mb * 1024);
}

// Takes the rest of the line as the path, since splitting into words would cut it at its first
// blank.
void set_nalimov_path(const char* after_name) {
  if (std::strncmp(after_name, " value ", 7) != 0) {
    log_printf("ERROR: did not receive value\n");
    return;
  }
  char path[NAME_SIZE];
  std::snprintf(path, sizeof path, "%.1023s", after_name + 7);
  cut_newline(path);
  size_t n = std::strlen(path);
  if (n > 0 && path[n - 1] == '\r') path[n - 1] = 0;
  if (std::strcmp(path, "<empty>") == 0) path[0] = 0;
  // Receiving the same path again leaves tb_changed alone, which spares the next isready a new
  // tablebase set-up.
  if (strcasecmp(path, ntb_path) != 0) {
    std::snprintf(ntb_path, sizeof ntb_path, "%s", path);
    tb_changed = 1;
  }
}

}  // namespace

bool option_is(const char* text, const char* name) { return strncasecmp(text, name, std::strlen(name)) == 0; }

// Reads a leading number and ignores what follows it. With 1..1024, 5000 gives 1024 and 0 gives 1.
// Text without a number leaves *out untouched, so callers may use it only after true.
bool option_number(const char* text, int lo, int hi, int* out) {
  if (!text) return false;
  char* end;
  long v = std::strtol(text, &end, 10);
  if (end == text) return false;
  *out = int(v < lo ? lo : v > hi ? hi : v);
  return true;
}

void io_setoption() {
  log_printf("<- %s", ics_line);
  const char* head = "setoption name ";
  if (std::strncmp(ics_line, head, std::strlen(head)) != 0) {
    log_printf("ERROR: did not receive setoption\n");
    return;
  }
  char line[INPUT_LINE_SIZE + 1];
  std::snprintf(line, sizeof line, "%s", ics_line + std::strlen(head));
  char* save = nullptr;
  int n;
  // Each option: its name, whether it takes a value, and what the value does.
  if (option_is(line, "Clear Hash")) {
    // A button carries no value, so it is handled before value_word could reject the line.
    log_printf("init hash\n");
    read_learn();
    init_history();
    // With match_end at 0 no recorded move counts as equal, so the next position line plays its
    // whole move list again.
    match_end = 0;
    return;
  }
  if (option_is(line, "NalimovPath")) {
    set_nalimov_path(line + std::strlen("NalimovPath"));
    return;
  }
  static const char* const names[] = {"Hash", "NalimovCache", "Ponder", "OwnBook", "MultiPV", "LogFile",
                                      "Position Learning", "Debug PV", "Schummel", "Use TableBases",
                                      "Use BitBases", "Init Hash before new Position", "SMP Processes"};
  const char* name = nullptr;
  // The first name that the text begins with wins. No name in the list is the beginning of
  // another; if one is added that is, the longer name has to come first.
  for (const char* candidate : names)
    if (option_is(line, candidate)) {
      name = candidate;
      break;
    }
  if (!name) {
    log_printf("ERROR: unknown option %s", line);
    return;
  }
  const char* w = value_word(line + std::strlen(name), &save);
  if (!w) return;
  if (std::strcmp(name, "Hash") == 0) {
    if (option_number(w, 1, UCI_HASH_MAX, &n)) set_hash(n);
  } else if (std::strcmp(name, "NalimovCache") == 0) {
    // The new size waits for isready, so a path change and a cache change together cost one
    // init_ntb.
    if (option_number(w, 1, UCI_CACHE_MAX, &n) && n != ntbcacheMB) {
      ntbcacheMB = n;
      tb_changed = 1;
    }
  } else if (std::strcmp(name, "MultiPV") == 0) {
    if (option_number(w, 1, UCI_MULTIPV_MAX, &n)) {
      // In UCI mode sync_worker passes this count to the worker with each analysis it starts.
      kvarmode = n;
      log_printf("value for MultiPV is %d\n", kvarmode);
    }
  } else if (std::strcmp(name, "LogFile") == 0) {
    swlogfile = is_true(w);
    log_printf("value for Logfile is %s\n", w);
    if (!swlogfile) close_logfile();
    open_logfile();
  } else if (std::strcmp(name, "Position Learning") == 0) {
    swlearn = is_true(w);
    log_printf("value for PositionLearning is %s, swlearn %d\n", w, swlearn);
  } else if (std::strcmp(name, "Debug PV") == 0) {
    uci_debug_pv = is_true(w);
    log_printf("value for DebugPV is %s, uci_debug_pv %d\n", w, uci_debug_pv);
  } else if (std::strcmp(name, "Schummel") == 0) {
    schummel = is_true(w);
    log_printf("value for Schummel is %s, schummel %d\n", w, schummel);
  } else if (std::strcmp(name, "Use TableBases") == 0) {
    uci_allow_ntb = is_true(w);
    log_printf("value for use TB is %s, uci_allow_ntb %d\n", w, uci_allow_ntb);
  } else if (std::strcmp(name, "Use BitBases") == 0) {
    uci_allow_bb = is_true(w);
    log_printf("value for use BB is %s, uci_allow_bb %d\n", w, uci_allow_bb);
  } else if (std::strcmp(name, "Init Hash before new Position") == 0) {
    uci_clear_hash = is_true(w);
    log_printf("value for Init Hash before new Pos is %s, uci_clear_hash %d\n", w, uci_clear_hash);
  } else if (std::strcmp(name, "SMP Processes") == 0) {
    if (option_number(w, 1, 2, &n)) {
      smp_processes = n;
      log_printf("value for SMP Processes is %d\n", smp_processes);
      // Going back to 1 ends no worker: sync_worker then skips it, and a later 2 takes it up again
      // through start_worker.
      if (smp_processes > 1) start_worker();
    }
  }
  // Ponder and OwnBook: the value is read, nothing changes after the handshake.
}

// Pending tablebase changes are carried out before readyok goes out, so the answer tells the
// interface that they are done. The flush is needed because the interface waits for this line.
void io_isready() {
  if (tb_changed) {
    init_ntb();
    tb_changed = 0;
  }
  std::printf("readyok\n");
  std::fflush(stdout);
  log_printf("-> readyok\n");
}

void io_debug() {
  log_printf("<- %s", ics_line);
  char line[INPUT_LINE_SIZE + 1];
  std::snprintf(line, sizeof line, "%s", ics_line);
  char* save = nullptr;
  strtok_r(line, BLANKS, &save);
  const char* second = strtok_r(nullptr, BLANKS, &save);
  // A bare "debug" has no second word and switches debugging off, as does a word that does not
  // begin with on.
  ucidebug = second && std::strncmp(second, "on", 2) == 0 ? 1 : 0;
  log_printf("ucidebug := %d\n", ucidebug);
}

void io_stop() { log_printf("<- stop\n"); }
