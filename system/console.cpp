/*
 * Gathers screen text in one buffer and sends it to the terminal with few writes. The drawing
 * primitives go through emit, which drops everything unless the screen form was switched on.
 * Batches nest by a depth counter, and the buffer goes out when the outermost one ends or when it
 * is full.
 */
#include "system/console.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t SCREEN_BUFFER = 1 << 15;

// form_on starts false, so screen output before decide_screen_form is dropped.
bool form_decided, form_on;
char pending[SCREEN_BUFFER];
size_t pending_len;
int batch_depth;

// Writes n bytes to standard output, after what stdio still holds.
void write_out(const char* p, size_t n) {
  std::fflush(stdout);
  write_stdout(p, n);
}

void flush_pending() {
  if (pending_len) write_out(pending, pending_len);
  pending_len = 0;
}

void emit(const char* text, size_t n) {
  if (!form_on) return;
  // Older text must leave first to keep the order: with 32000 bytes pending, 1000 more would pass
  // 32768, so the 32000 are written and the 1000 start the buffer anew.
  if (pending_len + n > SCREEN_BUFFER) flush_pending();
  if (n > SCREEN_BUFFER) {
    write_out(text, n);
  } else {
    std::memcpy(pending + pending_len, text, n);
    pending_len += n;
  }
  if (batch_depth == 0) flush_pending();
}

void emit(const char* text) { emit(text, std::strlen(text)); }

}  // namespace

void write_stdout(const char* p, size_t n) {
  while (n > 0) {
    ssize_t w = write(STDOUT_FILENO, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    p += w;
    n -= size_t(w);
  }
}

bool stdin_is_console() { return isatty(STDIN_FILENO) == 1; }
bool stdout_is_console() { return isatty(STDOUT_FILENO) == 1; }

void decide_screen_form(bool console_mode) {
  if (form_decided) return;
  form_decided = true;
  const char* term = std::getenv("TERM");
  form_on = console_mode && stdout_is_console() && term && term[0] && std::strcmp(term, "dumb") != 0;
}

bool screen_form() { return form_on; }

int terminal_rows(int fallback) {
  struct winsize w;
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &w) != 0 || w.ws_row == 0) return fallback;
  return w.ws_row;
}

void screen_batch_begin() { batch_depth++; }

void screen_batch_end() {
  // A surplus end is ignored, so the depth cannot go negative.
  if (batch_depth > 0 && --batch_depth == 0) flush_pending();
}

void screen_write(const char* text, size_t n) { emit(text, n); }
void screen_puts(const char* text) { emit(text); }

void screen_printf(const char* fmt, ...) {
  if (!form_on) return;
  char text[1024];
  va_list ap;
  va_start(ap, fmt);
  int n = std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  if (n < 0) return;
  // vsnprintf returns the length the full text would have; longer text is cut to 1023 bytes.
  emit(text, size_t(n) < sizeof text ? size_t(n) : sizeof text - 1);
}

void goto_xy(int column, int row) {
  char seq[32];
  // The sequence counts from 1 and takes the row first: column 4, row 0 becomes "1;5". Negative
  // values count as 0.
  std::snprintf(seq, sizeof seq, "\x1b[%d;%dH", (row < 0 ? 0 : row) + 1, (column < 0 ? 0 : column) + 1);
  emit(seq);
}

void clear_screen() { emit("\x1b[2J"); }
void clear_eol() { emit("\x1b[K"); }
void clear_eos() { emit("\x1b[J"); }
void reverse_video() { emit("\x1b[7m"); }
void normal_video() { emit("\x1b[0m"); }
void show_cursor(int visible) { emit(visible ? "\x1b[?25h" : "\x1b[?25l"); }
void cursor_left() { emit("\x1b[D"); }

void terminal_bell() {
  // This bypasses emit, so the bell also sounds without the screen form, and inside a batch it
  // comes before the gathered text.
  if (stdout_is_console()) write_out("\a", 1);
}
