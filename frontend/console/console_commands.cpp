/*
 * Carries out small console commands that redraw the screen, call the shell or correct the clock
 * and move number state. The two shell commands refuse to run in protocol mode; otherwise they
 * share one helper that clears the screen, runs the command and returns its status, and the board
 * is drawn again afterwards. The correction command loops over a menu until 0 is chosen and writes
 * straight into the shared time and move number variables.
 */
#include "console/console_commands.h"

#include <cstdio>
#include <cstring>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "clock/time_control.h"
#include "console/display.h"
#include "input/line_input.h"
#include "shared/game_state.h"
#include "shared/run_mode.h"
#include "shared/screen_text.h"
#include "system/console.h"
#include "system/shell_command.h"

namespace {

constexpr int SYS_BUFFER = 256;
constexpr const char* DOKU_COMMAND = "docshow mirkol";

// Runs the command line through the shell on a cleared screen in normal video; its status.
int run_on_plain_screen(const char* command) {
  {
    SCREEN_BATCH batch;
    io_clear_screen();
    normal_video();
    show_cursor(1);
  }
  // Buffered text goes out before the command starts, or it could appear after the command's own
  // output.
  std::fflush(stdout);
  int status = run_shell_command(command);
  std::fflush(stdout);
  return status;
}

// Asks for the minutes of a used time; the time and its pending correction become them.
void patch_time(const char* prompt_format, const char* log_name, int* used, int* pending) {
  // A clock not started is negative and is offered as 0:00.
  int shown = *used > 0 ? *used : 0;
  char prompt[80];
  std::snprintf(prompt, sizeof prompt, prompt_format, long(shown / 60), long(shown % 60));
  // Within the bound of 5999 minutes this is at most 359940 seconds, so the cast to int loses
  // nothing.
  long seconds = ask_number(prompt, 0, PATCH_MAX_MINUTES) * 60;
  *used = *pending = int(seconds);
  display_hooks.show_clocks();
  log_printf("PATCH: %s := %ld sec = %ld:%ld\n", log_name, seconds, seconds / 60, seconds % 60);
}

}  // namespace

void io_grafik() {
  bool was_on = vt_spezial != 0;
  vt_spezial = was_on ? 0 : 1;
  display_hooks.show_message(was_on ? "vt_spezial aus" : "vt_spezial ein");
  // The switch stays on here, but the board needs both it and a UTF-8 terminal to show figures.
  if (vt_spezial && !utf8_terminal()) log_printf("grafik: kein UTF-8-Terminal, Buchstabenbrett\n");
  display_hooks.show_board();
}

void io_sys() {
  if (protocol_mode) {
    show_and_log_line("sys: nur im Konsolenmodus");
    return;
  }
  char command[SYS_BUFFER];
  ICS_input("Systembefehl: ", "all", command, sizeof command);
  size_t len = std::strlen(command);
  while (len > 0 && (command[len - 1] == '\n' || command[len - 1] == '\r')) command[--len] = 0;
  if (input_line_length > SYS_COMMAND_MAX) {
    show_and_log_line("Systembefehl zu lang (hoechstens 126 Zeichen)");
    return;
  }
  // strlen stops at the first NUL: with "ab", NUL, "cd" len is 2 against a length of 5. Such a
  // line is refused, not run cut short.
  if (size_t(input_line_length) > len) {
    show_and_log_line("Systembefehl enthaelt ein NUL-Zeichen");
    return;
  }
  if (len == 0) return;
  log_printf("sys: %s\n", command);
  int status = run_on_plain_screen(command);
  log_printf("sys: status %d\n", status);
  // The wait keeps the command's output readable, since the next step clears the screen.
  char answer[8];
  ICS_input("Press Return", "any", answer, sizeof answer);
  io_clear_screen();
  display_hooks.show_board();
}

void io_doku() {
  if (protocol_mode) {
    show_and_log_line("doku: nur im Konsolenmodus");
    return;
  }
  log_printf("doku: %s\n", DOKU_COMMAND);
  int status = run_on_plain_screen(DOKU_COMMAND);
  log_printf("doku: status %d\n", status);
  // What a failing viewer or the shell said stays until a key is pressed.
  if (status != 0) {
    display_hooks.show_message("Dokumentation nicht verfuegbar");
    char answer[8];
    ICS_input("Press Return", "any", answer, sizeof answer);
  }
  io_bd();
}

void io_patch() {
  for (;;) {
    // -1 lies outside 0 to 3, so an answer that stores no number is asked again.
    int choice = -1;
    do ICS_input("Rechnerzeit(1), Menschzeit(2), Zugnr(3), fertig(0):", "%d", &choice, sizeof choice);
    while (choice < 0 || choice > 3);
    if (choice == 0) return;
    if (choice == 1) {
      patch_time("verbrauchte Rechnerzeit (%ld:%02ld Min.): ", "total_time", &total_time, &new_total_time);
    } else if (choice == 2) {
      patch_time("verbrauchte Menschzeit (%ld:%02ld Min.): ", "m_total_time", &m_total_time, &new_m_total_time);
    } else {
      char prompt[40];
      std::snprintf(prompt, sizeof prompt, "Zugzaehler(%d): ", Zugnr_Offset);
      int n = int(ask_number(prompt, 0, PATCH_MAX_MOVE));
      // The offset counts the moves before the first one: 40 is stored as 39, and both 0 and 1
      // give 0.
      Zugnr_Offset = n > 0 ? n - 1 : 0;
      log_printf("PATCH: Zugnr_Offset := %d\n", Zugnr_Offset);
    }
  }
}

void io_bd() {
  io_clear_screen();
  display_hooks.show_board();
  display_hooks.show_clocks();
}
