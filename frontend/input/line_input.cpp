#include "input/line_input.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/display_hooks.h"
#include "base/key_input.h"
#include "base/log_streams.h"
#include "base/run_flags.h"
#include "board/search_data.h"
#include "input/pondering.h"
#include "search/hash_table.h"
#include "search/search_driver.h"
#include "shared/edition_hooks.h"
#include "shared/game_state.h"
#include "shared/run_mode.h"
#include "system/files.h"
#include "system/input_reader.h"
#include "system/input_thread.h"
#include "system/terminal.h"
#include "worker/worker_link.h"

int keylen;
int keyline_done;
char ics_line[INPUT_LINE_SIZE + 1];
int input_line_length;

namespace {

constexpr int KEYBUFFER_CHARS = 254;  // keybuffer holds this many characters and its end
constexpr int BACKSPACE = 8;

char input_line[INPUT_LINE_SIZE];
int last_key;

[[noreturn]] void end_of_input() {
  log_printf("status fgets ist NULL, exit\n");
  std::exit(-1);
}

// A line of standard input, or of the source an edition puts in its place.
void read_stdin_line(char* out, int size) {
  if (edition_hooks.read_line(out, size)) {
    input_line_length = int(std::strlen(out));
    return;
  }
  input_line_length = input_read_line(out, size);
  if (input_line_length < 0) end_of_input();
}

// A line from the command file (echoed) or from standard input.
void read_command_line(char* out, int size) {
  key_mode_leave();
  if (cmd_input && cmd_input != stdin) {
    if (read_bounded_line(cmd_input, out, size, &input_line_length)) {
      std::printf("%s\n", out);
      std::fflush(stdout);
      return;
    }
    std::fclose(cmd_input);
    cmd_input = stdin;
  }
  read_stdin_line(out, size);
}

// While the opponent thinks, the ponder search runs until a line was typed; the line then
// comes from keybuffer, completed from the input when the search did not gather all of it.
void read_while_pondering(char* out, int size) {
  if (!keybuffer[0]) {
    keylen = 0;
    display_hooks.show_keyline();
    if (smp_processes > 1 && worker_resync) sync_worker();
    int r = search();
    if (r >= 0) {
      stop_analysis();
      stop_pondering();
      log_printf("gi: search vorzeitig fertig!\n");
    } else {
      log_printf("gi: search vorzeitig fertig < 0\n");
    }
    worker_resync = 0;
  }
  int raw_length = int(std::strlen(keybuffer));
  if (!keyline_done) {
    char rest[KEYBUFFER_CHARS + 1];
    read_stdin_line(rest, sizeof rest);
    size_t have = std::strlen(keybuffer);
    raw_length += input_line_length;
    std::snprintf(keybuffer + have, KEYBUFFER_CHARS + 1 - have, "%s", rest);
  }
  std::snprintf(out, size_t(size), "%s", keybuffer);
  input_line_length = raw_length;
  keybuffer[0] = 0;
  keylen = 0;
}

const char* skip_blanks(const char* p) {
  while (*p && std::isspace(static_cast<unsigned char>(*p))) p++;
  return p;
}

// An integer at the start of text, as the scan format %d or %ld reads it; out of range clamped.
bool scan_number(const char* text, long lo, long hi, long* out) {
  const char* p = skip_blanks(text);
  bool neg = *p == '-';
  if (*p == '-' || *p == '+') p++;
  if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
  long v = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); p++) {
    int d = *p - '0';
    if (v > (hi - d) / 10) v = hi; else v = v * 10 + d;
  }
  v = neg ? -v : v;
  *out = v < lo ? lo : v > hi ? hi : v;
  return true;
}

// Puts the line into out by the format; false when it does not fit.
bool accept_line(const char* line, const char* format, void* out, int maxlen) {
  if (std::strcmp(format, "any") == 0) return true;
  if (std::strcmp(format, "all") == 0) {
    if (out && maxlen > 0) std::snprintf(static_cast<char*>(out), size_t(maxlen), "%s\n", line);
    return true;
  }
  if (std::strcmp(format, "%s") == 0) return out && maxlen > 0 && first_word(line, static_cast<char*>(out), maxlen);
  long v;
  if (std::strcmp(format, "%d") == 0) {
    if (!scan_number(line, -2147483647L - 1, 2147483647L, &v)) return false;
    *static_cast<int*>(out) = int(v);
    return true;
  }
  if (std::strcmp(format, "%ld") == 0) {
    if (!scan_number(line, -2147483647L - 1, 2147483647L, &v)) return false;
    *static_cast<long*>(out) = v;
    return true;
  }
  return false;
}

void ring_bell_outside_protocol() {
  if (!protocol_mode) display_hooks.ring_bell();
}

}  // namespace

bool reading_stdin() { return !cmd_input || cmd_input == stdin; }

// Copies the first word of text into out (size bytes); false when there is none.
bool first_word(const char* text, char* out, int size) {
  const char* p = skip_blanks(text);
  int n = 0;
  while (p[n] && !std::isspace(static_cast<unsigned char>(p[n]))) n++;
  if (n == 0) return false;
  if (n > size - 1) n = size - 1;
  std::memcpy(out, p, size_t(n));
  out[n] = 0;
  return true;
}

void ICS_input(const char* prompt, const char* format, void* out, int maxlen) {
  ics_line[0] = 0;
  keyline_done = 0;
  bool any = std::strcmp(format, "any") == 0;
  for (;;) {
    if (prompt) {
      if (any && out) {
        std::fputs(prompt, stdout);
        std::fflush(stdout);
      } else {
        display_hooks.show_prompt(prompt);
      }
    }
    if (inpb && !uci_mode && reading_stdin()) read_while_pondering(input_line, sizeof input_line);
    else read_command_line(input_line, sizeof input_line);
    if (accept_line(input_line, format, out, maxlen)) break;
    ring_bell_outside_protocol();
    log_printf("*** TEMP= <%s>, *temp= %#x, Format =%c%s\n", input_line, unsigned(static_cast<unsigned char>(input_line[0])),
               format[0] == '%' ? '%' : ' ', format);
  }
  if (protocol_mode) {
    std::snprintf(ics_line, sizeof ics_line, "%s\n", input_line);
    log_printf("ICS_input: %s\n", input_line);
  }
}

long ask_number(const char* prompt, long lo, long hi) {
  long v = lo - 1;
  do ICS_input(prompt, "%ld", &v, sizeof v);
  while (v < lo || v > hi);
  return v;
}

int edit_keyline() {
  int edition_line = edition_hooks.edit_keyline();
  if (edition_line >= 0) return edition_line;
  while (key_available()) {
    int c = read_key();
    if (c < 0) return 0;  // the end of input: the next read ends the program
    bool after_cr = last_key == '\r' && c == '\n';
    last_key = c;
    if (after_cr) continue;
    if (c == '\r' || c == '\n' || (c == ' ' && keylen == 0)) {
      if (c == ' ') keybuffer[keylen++] = 'G';
      keybuffer[keylen] = 0;
      keylen = 0;
      keyline_done = 1;
      display_hooks.show_keyline();
      return 1;
    }
    if (c == BACKSPACE) {
      if (keylen > 0) {
        keybuffer[--keylen] = ' ';
        keybuffer[keylen + 1] = 0;
        display_hooks.show_keyline();
        keybuffer[keylen] = 0;
        display_hooks.show_keyline();
      }
      continue;
    }
    if (std::isprint(c) && keylen < KEYBUFFER_CHARS) {
      keybuffer[keylen++] = char(c);
      keybuffer[keylen] = 0;
      display_hooks.show_keyline();
    }
  }
  return 0;
}
