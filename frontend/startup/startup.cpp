#include "startup/startup.h"

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "board/engine_tables.h"
#include "commands/edition.h"
#include "console/display.h"
#include "files/game_listing.h"
#include "search/search_dump.h"
#include "setup/engine_setup.h"
#include "shared/edition_hooks.h"
#include "shared/run_mode.h"
#include "shared/screen_text.h"
#include "system/files.h"
#include "system/input_reader.h"
#include "system/shared_memory.h"
#include "system/signals.h"
#include "system/terminal.h"
#include "tables/tbkit.h"
#include "worker/worker_link.h"

namespace {

void copy_text(char* dst, const char* src, size_t size) {
  std::snprintf(dst, size, "%s", src ? src : "");
}

// Ends what the run holds; the crash path keeps the main log open, since another thread may
// still be writing to it when the process ends.
void release_at_end(bool close_log) {
  if (uci_mode) {
    std::fputs("readyok\n", stdout);
    std::fputs("info string Mirkol exits...\n", stdout);
    std::fflush(stdout);
  }
  stop_worker();
  section_remove_own_names();
  if (!logfile) return;
  if (close_log) {
    FILE* log = logfile;
    logfile = nullptr;
    std::fclose(log);
  } else {
    std::fflush(logfile);
  }
}

volatile std::sig_atomic_t crashing;

}  // namespace

void init_env() {
  std::atexit(exit_handler);
  install_signal(SIGILL, crash_handler);
  install_signal(SIGFPE, crash_handler);
  // stdio, the heap and localtime are not safe in a handler: the listing needs all three.
  if (!handle_signal_in_thread(SIGTERM, crash_handler)) install_signal(SIGTERM, crash_handler);
  if (protocol_mode) {
    ignore_signal(SIGINT);
  } else {
    terminal_keys_enable();
    install_terminal_signals(section_remove_own_names);
  }
  ignore_signal(SIGPIPE);  // a closed pipe gives an error return instead of ending us

  if (edition() == EDITION_MIRKOLUCI) remove_orphan_sections();  // the older edition has no sections
  init_bitset();
  init_hashmuster();
  std::srand(unsigned(std::time(nullptr) % 63000));
  // The principal-variation block is a fixed array: nothing to lay out.

  copy_text(opponent_name, "Gegner", sizeof opponent_name);
  const char* path = std::getenv("PATH");
  if (path && std::strstr(path, "386MAX")) no_bell = 1;

  install_display_hooks();
  if (!grafikmodus && !protocol_mode) io_clear_screen();
  if (vt_spezial && !protocol_mode && !utf8_terminal()) log_printf("grafik: kein UTF-8-Terminal, Buchstabenbrett\n");

  if (!uci_mode) table_paths_from_environment();
  init_ntb();
  count_bitbase_files();

  const char* resi = std::getenv("MIRKRESI");
  if (resign_margin == 0 && resi) resign_margin = -64 * std::atoi(resi);
  edition_hooks.init_env_extras();
}

void intro() {
  std::printf("%s\t%s\t%s\n\t\tPress <Return> To Continue",
              "Dieses Programm versucht Schach zu spielen und kennt auch die\n",
              "Regeln wie en passant, Rochade, Unterverwandlung, Remis durch\n",
              "3 malige Stellungswiederholung und 50 Zuege-Regel.\n");
  std::fflush(stdout);
  char line[80];
  input_read_line(line, sizeof line);
}

void goodbye() {
  display_hooks.show_message("Es war nett, mit Dir zu spielen. Auf Wiedersehn.");
  if (!grafikmodus) std::fputs("\n", stdout);
  std::fflush(stdout);
  edition_hooks.goodbye_extras();
  stop_worker();
}

void exit_handler() {
  release_at_end(true);
  std::fflush(stdout);
  terminal_restore();
}

void crash_handler(int sig) {
  // A second signal while we clean up goes straight to the default action.
  if (crashing) {
    default_signal(sig);
    raise_signal(sig);
    return;
  }
  crashing = 1;
  hold_stdout();  // the last lines come whole, whatever another thread prints meanwhile
  if (protocol_mode && sig == SIGTERM) {
    list_game();
  } else {
    log_printf("\n\ts' hat gecrasht\tSignal=%d\n", sig);
    if (logfile) dump_search(logfile);
  }
  release_at_end(false);
  std::fflush(stdout);
  terminal_restore();
  std::printf("\n\ts' hat gecrasht\tSignal=%d\n", sig);
  std::fflush(stdout);
  default_signal(SIGSEGV);
  default_signal(SIGILL);
  default_signal(SIGFPE);
  default_signal(sig);  // so that raising it again cannot come back here
  raise_signal(sig);
}
