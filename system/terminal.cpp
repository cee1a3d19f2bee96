#include "system/terminal.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "system/console.h"
#include "system/input_reader.h"
#include "system/signals.h"

namespace {

constexpr int ESC = 27;
constexpr int DEL = 127;
constexpr int BACKSPACE = 8;
constexpr int SEQUENCE_WAIT_MS = 20;  // the bytes of a key's sequence follow within this time
constexpr int LONGEST_SEQUENCE = 32;
constexpr int SCREEN_ROWS = 25;  // rows of the fixed screen

bool keys_enabled;
volatile std::sig_atomic_t key_mode;  // key mode is on (kept through a stop)
volatile std::sig_atomic_t redraw;
volatile std::sig_atomic_t below_screen;  // the cursor was put below the screen since its last drawing
struct termios saved_modes, key_modes;
void (*end_hook)();

void set_modes(const struct termios& t) {
  while (tcsetattr(STDIN_FILENO, TCSANOW, &t) != 0 && errno == EINTR) {
  }
}

void on_end_signal(int sig) {
  terminal_restore();
  if (end_hook) end_hook();
  // Raising the signal again with its default action lets the parent process see which signal
  // ended this one.
  default_signal(sig);
  raise_signal(sig);
}

void on_stop_signal(int);

void on_continue(int) {
  int e = errno;
  if (key_mode) set_modes(key_modes);
  redraw = 1;
  below_screen = 0;
  errno = e;
}

void on_stop_signal(int sig) {
  int e = errno;
  terminal_restore();
  default_signal(sig);
  raise_signal(sig);  // stops here until continued
  // The default action was needed for the stop itself; the handler goes back in for the next one.
  install_signal(sig, on_stop_signal);
  on_continue(SIGCONT);
  errno = e;
}

}  // namespace

void terminal_keys_enable() { keys_enabled = isatty(STDIN_FILENO) == 1; }

bool terminal_keys() { return keys_enabled; }

void key_mode_enter() {
  if (key_mode || !keys_enabled) return;
  if (tcgetattr(STDIN_FILENO, &saved_modes) != 0) return;
  key_modes = saved_modes;
  // ISIG is left as it was, so the interrupt and stop keys can still send signals.
  key_modes.c_lflag &= ~tcflag_t(ICANON | ECHO);
  key_modes.c_cc[VMIN] = 1;
  key_modes.c_cc[VTIME] = 0;
  // Set before the modes change, so a signal arriving in between still restores them.
  // key_mode_leave clears it last for the same reason.
  key_mode = 1;
  set_modes(key_modes);
}

void key_mode_leave() {
  if (!key_mode) return;
  set_modes(saved_modes);
  key_mode = 0;
}

bool key_mode_on() { return key_mode != 0; }

int terminal_read_key() {
  int c = input_read_char();
  if (c < 0) return -1;
  if (c == DEL || (key_mode && c == saved_modes.c_cc[VERASE] && c != 0)) return BACKSPACE;
  if (c != ESC) return c;
  if (!input_byte_within(SEQUENCE_WAIT_MS)) return ESC;
  int next = input_peek_char();
  // The peeked byte stays in the buffer and becomes the next key.
  if (next != '[' && next != 'O') return ESC;
  input_read_char();
  for (int i = 0; i < LONGEST_SEQUENCE; i++) {
    if (!input_byte_within(SEQUENCE_WAIT_MS)) break;
    int b = input_read_char();
    // A byte from 0x40 to 0x7e ends the sequence: in ESC [ 3 ~ the 3 (0x33) goes on and ~ (0x7e)
    // ends it.
    if (b < 0 || (b >= 0x40 && b <= 0x7e)) break;
  }
  return 0;
}

namespace {

// The cursor to the start of the fixed screen's last row and one line further, so what the
// shell writes next comes below the screen. Safe in a signal handler.
void leave_screen() {
  int rows = terminal_rows(SCREEN_ROWS);
  if (rows > SCREEN_ROWS) rows = SCREEN_ROWS;
  char seq[16] = "\x1b[";
  int n = 2;
  if (rows >= 10) seq[n++] = char('0' + rows / 10);
  seq[n++] = char('0' + rows % 10);
  for (const char* p = ";1H\n"; *p; p++) seq[n++] = *p;
  write_stdout(seq, size_t(n));
}

}  // namespace

void terminal_restore() {
  if (key_mode) set_modes(saved_modes);
  if (!screen_form()) return;
  write_stdout("\x1b[0m\x1b[?25h", 10);
  if (!below_screen) leave_screen();
  below_screen = 1;
}

void install_terminal_signals(void (*on_end)()) {
  end_hook = on_end;
  install_signal(SIGINT, on_end_signal);
  install_signal(SIGQUIT, on_end_signal);
  install_signal(SIGHUP, on_end_signal);
  install_signal(SIGTSTP, on_stop_signal);
  install_signal(SIGCONT, on_continue);
}

bool terminal_take_redraw() {
  if (!redraw) return false;
  redraw = 0;
  return true;
}
