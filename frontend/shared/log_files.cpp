/*
 * Chooses log names and keeps the main log and the start-up trace open. name_logfile must run
 * before open_logfile, which opens whatever name is stored. The main log falls back to the null
 * device, so code that writes to logfile needs no test of whether logging is on.
 */
#include "shared/log_files.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "system/files.h"

char write_drive[NAME_SIZE];
char logfile_name[NAME_SIZE];
char lossfile_name[NAME_SIZE];
int swlogfile;

namespace {

constexpr int LAST_UCI_LOG_NUMBER = 998;
constexpr int LAST_LOSS_NUMBER = 999;
bool display_ready;  // the display slots are installed after the first log opening

}  // namespace

void name_logfile() {
  const char* drive = std::getenv("WRITE_DRIVE");
  std::snprintf(write_drive, sizeof write_drive, "%s", drive ? drive : "");
  if (!uci_mode) {
    // The drive text is cut to 900 characters, which leaves room in the buffer for the file name
    // and number.
    std::snprintf(logfile_name, sizeof logfile_name, "%.900smirkol%d.out", write_drive, partie_nr);
    return;
  }
  // partie_nr moves only when a free number is found: with 0 and 1 taken, it becomes 2.
  for (int n = partie_nr; n <= LAST_UCI_LOG_NUMBER; n++) {
    std::snprintf(logfile_name, sizeof logfile_name, "%.900sucimirk%d.out", write_drive, n);
    if (!file_exists(logfile_name)) {
      partie_nr = n;
      return;
    }
  }
}

void open_logfile() {
  if (swlogfile) {
    // With logging off, a stream that is already open is kept and the null device is not opened
    // again.
    if (logfile) std::fclose(logfile);
    logfile = open_file(logfile_name, "w");
    if (!logfile) {
      // The first opening can come before the display slots are filled, so its failure goes
      // straight to standard output.
      if (display_ready) {
        display_hooks.show_message("can't open logfile");
      } else {
        std::printf("can't open logfile %s\n", logfile_name);
        std::fflush(stdout);
      }
    }
  }
  display_ready = true;
  if (!logfile) logfile = open_file("NUL", "w");
  if (!logfile) {
    std::printf("can't open logfile %s\n", "NUL");
    std::fflush(stdout);
    std::exit(-1);
  }
  std::setvbuf(logfile, nullptr, _IONBF, 0);
}

void close_logfile() {
  if (logfile) std::fclose(logfile);
  logfile = open_file("NUL", "w");
}

void choose_lossfile() {
  for (int n = 0; n <= LAST_LOSS_NUMBER; n++) {
    std::snprintf(lossfile_name, sizeof lossfile_name, "mirkloss.%03d", n);
    // If all the names exist, the last one tried, "mirkloss.999", stays.
    if (!file_exists(lossfile_name)) return;
  }
}

void open_trace_log() {
  if (trace_log) std::fclose(trace_log);
  trace_log = open_file(std::getenv("MIRKLOG") ? "mirk.log" : "NUL", "a");
}

void close_trace_log() {
  if (trace_log) std::fclose(trace_log);
  trace_log = nullptr;
}

void trace_printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  stream_vprintf(trace_log, fmt, ap);
  va_end(ap);
}
