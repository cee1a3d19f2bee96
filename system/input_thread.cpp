#include "system/input_thread.h"

#include <pthread.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <mutex>
#include <thread>

#include "system/input_reader.h"
#include "system/signals.h"

int input_thread_eof;
char keybuffer[256];
int keybuffer_ready;

namespace {

// Never destroyed: the thread may still wait on them while the program exits.
std::mutex& lock = *new std::mutex;
std::condition_variable& wake = *new std::condition_variable;
int requests;   // reads asked for and not yet started
bool running;

void thread_main() {
  block_async_signals();  // signals are the main program's to take
  for (;;) {
    {
      std::unique_lock<std::mutex> guard(lock);
      wake.wait(guard, [] { return requests > 0; });
      requests--;
    }
    std::atomic_ref<int>(keybuffer_ready).store(0);
    keybuffer[0] = 0;
    char line[254];
    int n = input_read_line(line, sizeof line);
    if (n < 0) {
      std::atomic_ref<int>(input_thread_eof).store(1);
      line[0] = 0;
    }
    std::memcpy(keybuffer, line, std::strlen(line) + 1);
    std::atomic_ref<int>(keybuffer_ready).store(1);
    if (n < 0) return;  // nothing more can come
  }
}

}  // namespace

bool create_inputthread() {
  if (running) return true;
  // The thread is born with the signals blocked: one that came before it blocked them itself
  // would take the default action there.
  sigset_t old_mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &old_mask);
  block_async_signals();
  bool made = true;
  try {
    std::thread(thread_main).detach();
  } catch (...) {
    made = false;
  }
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  if (!made) return false;
  running = true;
  return true;
}

void resume_inputthread() {
  {
    std::lock_guard<std::mutex> guard(lock);
    requests++;
  }
  wake.notify_one();
}

bool inputthread_running() { return running; }
