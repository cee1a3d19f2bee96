/*
 * Routes engine messages by run mode: a protocol mode logs them, UCI also prints them as info
 * strings, and otherwise they go to standard output unless swquiet is set.
 */
#include "display.h"

#include <cctype>
#include <cstdio>

#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "run_mode.h"
#include "system/console.h"

namespace {

// Empty texts and texts that begin with white space only clear the message line.
bool has_text(const char* text) { return text[0] && !std::isspace(static_cast<unsigned char>(text[0])); }

void con_show_message(const char* text) {
  if (protocol_mode) {
    if (!has_text(text)) return;
    if (uci_mode) {
      std::printf("info string %s\n", text);
      std::fflush(stdout);
    }
    log_printf("Message: <%s>\n", text);
  } else if (!swquiet && has_text(text)) {
    std::printf("%s\n", text);
    std::fflush(stdout);
  }
}

}  // namespace

void install_display_hooks() {
  // The silent set goes in first so that the assignment after it has the last word.
  install_silent_display_hooks();
  display_hooks.show_message = con_show_message;
}

void io_clear_screen() {
  if (protocol_mode || !stdout_is_console()) return;
  std::fputs("\x1b[2J\x1b[H", stdout);
  std::fflush(stdout);
}
