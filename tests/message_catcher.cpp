/*
 * Swaps the message hook and the main log for its own while a catcher lives, then puts both back.
 */
#include "message_catcher.h"

#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "file_text.h"

namespace {
// Shared by all catchers, because the hook is a plain function; a new catcher clears it.
std::string shown_text;
void keep(const char* text) { shown_text += std::string(text) + "|"; }
}  // namespace

MessageCatcher::MessageCatcher() {
  shown_text.clear();
  saved_show_ = display_hooks.show_message;
  saved_log_ = logfile;
  log_ = std::tmpfile();
  logfile = log_;
  display_hooks.show_message = keep;
}

MessageCatcher::~MessageCatcher() {
  // Both are restored before the temporary log is closed.
  display_hooks.show_message = saved_show_;
  logfile = saved_log_;
  if (log_) std::fclose(log_);
}

const std::string& MessageCatcher::shown() const { return shown_text; }

std::string MessageCatcher::logged() const { return file_text(log_); }
