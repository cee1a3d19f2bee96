// uci_init: the identification, the announced options and the settings before the first isready.
#include <strings.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/key_input.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "books/opening_book.h"
#include "input/line_input.h"
#include "search/search_output.h"
#include "search/search_vars.h"
#include "shared/log_files.h"
#include "shared/run_mode.h"
#include "system/input_thread.h"
#include "uci/uci_link.h"
#include "uci/uci_options.h"

namespace {

constexpr const char* PREFIX = "uci_init: ";

// One line to the interface, logged to the trace and, while debugging, to the main log.
void announce(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// No flush here: uci_init flushes once after uciok, so a caller that announces something later has
// to flush itself.
void announce(const char* fmt, ...) {
  char text[NAME_SIZE + 128];
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  std::fputs(text, stdout);
  trace_printf("->%s", text);
  if (ucidebug) log_printf("->%s", text);
}

// Both logs get PREFIX and arg, so fmt needs a %s for the prefix first; a format without a second
// %s leaves arg unused.
void trace_and_debug(const char* fmt, const char* arg) {
  trace_printf(fmt, PREFIX, arg);
  if (ucidebug) log_printf(fmt, PREFIX, arg);
}

// Besides announcing, this brings settings into their announced ranges and empties the tablebase
// settings, so it has to run before the first setoption line is read.
void announce_options() {
  if (try_hash_mem < 1) try_hash_mem = UCI_DEFAULT_HASH;
  if (try_hash_mem > UCI_HASH_MAX) try_hash_mem = UCI_HASH_MAX;
  announce("option name Hash type spin default %d min 1 max %d\n", try_hash_mem, UCI_HASH_MAX);
  if (ntb_path[0]) announce("option name NalimovPath type string default %s\n", ntb_path);
  else announce("option name NalimovPath type string default <empty>\n");
  // The configured path moves to ntb_path2. The interface is shown it as the default, but ntb_path
  // stays empty until a NalimovPath option fills it.
  std::snprintf(ntb_path2, sizeof ntb_path2, "%s", ntb_path);
  ntb_path[0] = 0;
  // Just the announced figure is bounded: 0 is shown as 2 and 50 as 32, while ntbcacheMB itself
  // drops to 0 below and waits for a NalimovCache option.
  int cache = ntbcacheMB > 0 ? (ntbcacheMB > UCI_CACHE_MAX ? UCI_CACHE_MAX : ntbcacheMB) : 2;
  announce("option name NalimovCache type spin default %d min 1 max %d\n", cache, UCI_CACHE_MAX);
  ntbcacheMB = 0;
  announce("option name MultiPV type spin default 1 min 1 max %d\n", UCI_MULTIPV_MAX);
  announce("option name Ponder type check default false\n");
  announce("option name OwnBook type check default true\n");
  announce("option name Clear Hash type button\n");
  announce("option name Position Learning type check default true\n");
  announce("option name LogFile type check default %s\n", swlogfile ? "true" : "false");
  announce("option name Debug PV type check default false\n");
  announce("option name Use TableBases type check default true\n");
  announce("option name Use BitBases type check default true\n");
  announce("option name Init Hash before new Position type check default true\n");
  if (smp_processes < 1) smp_processes = 1;
  if (smp_processes > 2) smp_processes = 2;
  announce("option name SMP Processes type spin default %d min 1 max 2\n", smp_processes);
}

// Text that does not begin with true, in upper or lower case, counts as false, so a misspelt value
// switches the option off.
int value_true(const char* v) { return strncasecmp(v, "true", 4) == 0 ? 1 : 0; }

// A setoption line of the handshake; rest is the text after "setoption name ".
void handshake_option(const char* rest) {
  trace_and_debug("%sdetected <setoption name >\n", "");
  trace_and_debug("%snow rest is <%s>\n", rest);
  int n;
  if (option_is(rest, "Hash value ")) {
    // The handshake merely notes the size, clamped to 1..1024, whereas io_setoption rebuilds the
    // tables at once. The offset 11 is the length of the name text compared above, trailing blank
    // included; the other offsets must match their texts in the same way.
    if (option_number(rest + 11, 1, UCI_HASH_MAX, &n)) {
      try_hash_mem = n;
      auto_hash = 1;
      log_printf("%sset try_hash_mem to %d\n", PREFIX, n);
    }
  } else if (option_is(rest, "NalimovCache value ")) {
    if (option_number(rest + 19, 1, UCI_CACHE_MAX, &n)) {
      ntbcacheMB = n;
      log_printf("%sset ntbcacheMB to %d\n", PREFIX, n);
    }
  } else if (option_is(rest, "NalimovPath value ")) {
    // The path runs to the end of the line and is not split into words, so blanks inside it
    // survive.
    std::snprintf(ntb_path, sizeof ntb_path, "%.1023s", rest + 18);
    cut_newline(ntb_path);
    size_t len = std::strlen(ntb_path);
    if (len > 0 && ntb_path[len - 1] == '\r') ntb_path[len - 1] = 0;
    if (std::strcmp(ntb_path, "<empty>") == 0) ntb_path[0] = 0;
    log_printf("%sset ntb_path to %s\n", PREFIX, ntb_path);
  } else if (option_is(rest, "Ponder value ")) {
    permbrain = value_true(rest + 13);
    log_printf("%sset permbrain to %d\n", PREFIX, permbrain);
  } else if (option_is(rest, "SMP Processes value ")) {
    if (option_number(rest + 20, 1, 2, &n)) {
      smp_processes = n;
      log_printf("%sset smp_processes to %d\n", PREFIX, n);
      log_printf("value for SMP Processes is %d\n", n);
    }
  } else if (option_is(rest, "OwnBook value ")) {
    swbook = value_true(rest + 14);
    // own_book_off is kept as the opposite of swbook, so the two have to change together.
    own_book_off = !swbook;
    log_printf("%sset book to %d\n", PREFIX, swbook);
  } else {
    trace_and_debug("%sunexpected option <%s>\n", rest);
    // io_setoption parses ics_line anew, not rest, so ics_line must still hold this line
    // unchanged; that is why uci_init cuts the newline from a copy.
    io_setoption();
  }
}

}  // namespace

void uci_init() {
  sw_statistics = 1;
  announce("id name MirkolUCI Tollum\n");
  announce("id author Tollum\n");
  announce_options();
  announce("uciok\n");
  std::fflush(stdout);
  const char* head = "setoption name ";
  for (;;) {
    char word[INPUT_LINE_SIZE];
    ICS_input(nullptr, "%s", word, sizeof word);
    char line[INPUT_LINE_SIZE + 1];
    std::snprintf(line, sizeof line, "%s", ics_line);
    cut_newline(line);
    trace_printf("%s<-<%s>\n", PREFIX, line);
    if (ucidebug) log_printf("%s<-<%s>\n", PREFIX, line);
    if (strncasecmp(word, "quit", 4) == 0) {
      log_printf("%sgot quit\n", PREFIX);
      std::exit(0);
    }
    if (strncasecmp(line, head, std::strlen(head)) == 0) {
      handshake_option(line + std::strlen(head));
      continue;
    }
    if (std::strcmp(line, "debug on") == 0) {
      ucidebug = 1;
      continue;
    }
    if (std::strcmp(word, "uci") == 0) continue;  // the interface's opening line, once more
    // isready ends the settings phase; this loop prints no readyok itself.
    if (std::strcmp(word, "isready") == 0) break;
    trace_and_debug("%sunexpected command <%s>\n", line);
    // A command that is no setting is kept as pending input, up to 159 characters, and its first
    // character in got_key_during_search marks it as waiting.
    std::snprintf(keys_during_search, sizeof keys_during_search, "%.159s", line);
    got_key_during_search = keys_during_search[0];
    trace_printf("%scopy input to keys_during_search and leave this loop\n", PREFIX);
    break;
  }
  trace_and_debug("%sreturning%s\n", "");
  // The loop above reads the input itself, so the thread is created after the last ICS_input here
  // and the two do not compete for lines.
  if (!create_inputthread()) log_printf("error creating inputthread\n");
}
