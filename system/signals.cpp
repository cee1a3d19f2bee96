#include "system/signals.h"

#include <csignal>
#include <cstring>

namespace {
void set_action(int sig, void (*handler)(int)) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  sigemptyset(&sa.sa_mask);
  sigaction(sig, &sa, nullptr);
}
}  // namespace

void install_signal(int sig, SIGNAL_HANDLER handler) { set_action(sig, handler); }
void ignore_signal(int sig) { set_action(sig, SIG_IGN); }
void default_signal(int sig) { set_action(sig, SIG_DFL); }

void raise_signal(int sig) {
  // The signal may be blocked while its own handler runs: unblock it so the default action happens now.
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(sig);
}
