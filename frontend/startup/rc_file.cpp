/*
 * Reads the start-up file line by line and puts its values into the program's global settings.
 * read_rc_file passes each line to apply_rc_line, which finds the key and converts the value. Most
 * settings are taken only while they are still empty or 0, so a value set earlier stays. Changes
 * are reported in the trace log, some also on stdout as info strings.
 */
#include "startup/rc_file.h"

#include "books/opening_book.h"
#include "system/files.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "base/data_files.h"
#include "base/log_streams.h"
#include "shared/log_files.h"
#include "shared/run_mode.h"

namespace {

constexpr int RC_LINE_SIZE = 1024;
constexpr int MAX_HASH_MB = 16384;
constexpr int MAX_CACHE_MB = 4096;
constexpr int MAX_RESIGN_PAWNS = 100;
constexpr int MAX_PROCESSES = 2;

// A number at the start of text, kept inside lo..hi.
int rc_number(const char* text, int lo, int hi) {
  // Text without digits gives 0, and a number too big for long still ends at hi. For hash=20000
  // the result is 16384.
  long v = std::strtol(text, nullptr, 10);
  return v < lo ? lo : v > hi ? hi : int(v);
}

// Only the start of the value counts, and case matters: "yes please" is true, "Yes" is false.
bool yes(const char* value) { return std::strncmp(value, "true", 4) == 0 || std::strncmp(value, "yes", 3) == 0; }

// dst must have room for NAME_SIZE bytes; a longer value is cut to fit.
void copy_value(char* dst, const char* value) { std::snprintf(dst, NAME_SIZE, "%s", value); }


// The key includes its equals sign and must start the line, so "HASH=64" matches but "hash =64"
// does not.
bool key_is(const char* line, const char* key) { return strncasecmp(line, key, std::strlen(key)) == 0; }

}  // namespace

void apply_rc_line(const char* line) {
  const char* v = std::strchr(line, '=');
  if (!v) return;
  v++;
  if (key_is(line, "hash=")) {
    trace_printf("hash, try_hash_mem %d\n", try_hash_mem);
    if (try_hash_mem == 0) {
      try_hash_mem = auto_hash = rc_number(v, 0, MAX_HASH_MB);
      trace_printf("hash, try_hash_mem := %d\n", try_hash_mem);
    }
  } else if (key_is(line, "tbpath=")) {
    trace_printf("ntb_path <%s>\n", ntb_path);
    if (!ntb_path[0]) {
      copy_value(ntb_path, v);
      trace_printf("ntb_path := <%s>\n", ntb_path);
    } else {
      // The first free path is ntb_path; once it is set, each further tbpath line replaces
      // ntb_path2.
      copy_value(ntb_path2, v);
      trace_printf("ntb_path2 := <%s>\n", ntb_path2);
    }
  } else if (key_is(line, "tbcache=")) {
    trace_printf("ntbcacheMB <%d>\n", ntbcacheMB);
    if (ntbcacheMB <= 0) {
      ntbcacheMB = rc_number(v, 0, MAX_CACHE_MB);
      trace_printf("ntbcacheMB := <%d>\n", ntbcacheMB);
    }
  } else if (key_is(line, "bbpath=")) {
    if (!bbpath[0]) copy_value(bbpath, v);
  } else if (key_is(line, "book=")) {
    if (!book_name[0]) copy_value(book_name, v);
  } else if (key_is(line, "logfile=")) {
    trace_printf("swlogfile <%d>\n", swlogfile);
    swlogfile = yes(v) ? 1 : 0;
    trace_printf("swlogfile := <%d>\n", swlogfile);
  } else if (key_is(line, "resign=")) {
    trace_printf("resign <%d>\n", resign_margin);
    std::printf("info string in rc resign %d\n", resign_margin);
    if (resign_margin == 0) {
      // The margin is kept negative, 64 to a pawn: resign=5 gives -320. resign=0 leaves it at 0,
      // so a later line can still set it.
      resign_margin = -64 * rc_number(v, 0, MAX_RESIGN_PAWNS);
      trace_printf("resign_margin := <%d>\n", resign_margin);
      std::printf("info string resign_margin := %d\n", resign_margin);
    }
  } else if (key_is(line, "repairbook=")) {
    swrepairbook = yes(v) ? 1 : 0;
    trace_printf("swrepairbook := <%d>\n", swrepairbook);
  } else if (key_is(line, "SMPprocesses=")) {
    if (smp_processes <= 0) {
      smp_processes = rc_number(v, 0, MAX_PROCESSES);
      trace_printf("smp_processes := <%d>\n", smp_processes);
      std::printf("info string smp processes := %d\n", smp_processes);
    }
  }
  std::fflush(stdout);
}

void read_rc_file() {
  FILE* f = fopen_dir("mirkol.rc", "r");
  // A missing file is no error: the settings stay as they are.
  if (!f) {
    trace_printf("could not read rc file\n");
    if (logfile) std::fputs("could not read rc file\n", logfile);
    std::printf("info string could not read rc file\n");
    std::fflush(stdout);
    return;
  }
  std::printf("info string reading mirkol.rc file\n");
  std::fflush(stdout);
  char line[RC_LINE_SIZE];
  while (read_bounded_line(f, line, sizeof line)) apply_rc_line(line);
  std::fclose(f);
}
