/*
 * Sets signal actions and masks, with two ways to take a signal: a handler that interrupts the
 * running code, or a dedicated thread that waits for it.
 */
#include "system/signals.h"

#include <pthread.h>

#include <csignal>
#include <cstring>
#include <initializer_list>
#include <thread>

namespace {
void set_action(int sig, void (*handler)(int)) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = handler;
  // With sa_flags 0 there is no SA_RESTART, so a blocking read can fail with EINTR and its caller
  // must retry.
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

bool handle_signal_in_thread(int sig, SIGNAL_HANDLER handler) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, sig);
  // Blocked before the thread starts, so the thread inherits the mask that sigwait needs.
  if (pthread_sigmask(SIG_BLOCK, &set, nullptr) != 0) return false;
  try {
    std::thread([set, sig, handler] {
      for (;;) {
        int got;
        if (sigwait(&set, &got) == 0 && got == sig) handler(sig);
      }
    }).detach();
  } catch (...) {
    // With no thread to take it, a signal left blocked would stay pending.
    pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    return false;
  }
  return true;
}

void block_async_signals() {
  sigset_t set;
  sigfillset(&set);
  // A fault raised while its signal is blocked could not reach a handler.
  for (int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP}) sigdelset(&set, sig);
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}
