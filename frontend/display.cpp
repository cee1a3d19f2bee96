#include "display.h"

#include <cstdio>

#include "display_hooks.h"
#include "run_mode.h"
#include "system/console.h"

namespace {

void con_show_message(const char* text) {
  if (uci_mode) {
    std::printf("info string %s\n", text);
    std::fflush(stdout);
  } else if (!protocol_mode && !swquiet && text[0]) {
    std::printf("%s\n", text);
    std::fflush(stdout);
  }
}

}  // namespace

void install_display_hooks() {
  install_silent_display_hooks();
  display_hooks.show_message = con_show_message;
}

void io_clear_screen() {
  if (protocol_mode || !stdout_is_console()) return;
  std::fputs("\x1b[2J\x1b[H", stdout);
  std::fflush(stdout);
}
