// Waiting for "ponderhit" or "stop": the input thread's line while pondering, else our own read.
#include "uci/uci_wait.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "base/key_input.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "board/search_data.h"
#include "input/line_input.h"
#include "search/search_output.h"
#include "system/input_thread.h"

namespace {

// END and PENDING both finish a wait, PENDING with the line stored for later handling; ANSWERED
// means read on.
enum class Line { END, ANSWERED, PENDING };

bool starts(const char* line, const char* word) { return std::strncmp(line, word, std::strlen(word)) == 0; }

// What a line means while the engine waits with its answer.
Line take_line(const char* line) {
  if (starts(line, "ponderhit") || starts(line, "stop")) return Line::END;
  if (starts(line, "isready")) {
    std::printf("readyok\n");
    std::fflush(stdout);
    log_printf("-> readyok\n");
    return Line::ANSWERED;
  }
  if (starts(line, "debug on") || starts(line, "debug off")) {
    // Index 7 is the second letter of the last word: n in "debug on", f in "debug off".
    ucidebug = line[7] == 'n';
    return Line::ANSWERED;
  }
  if (!line[0]) return Line::ANSWERED;
  std::snprintf(keys_during_search, sizeof keys_during_search, "%s", line);
  got_key_during_search = keys_during_search[0];
  return Line::PENDING;
}

}  // namespace

void uci_wait_ponder_line() {
  for (;;) {
    // input_thread_eof is looked at only after this loop, so the input thread has to raise
    // keybuffer_ready for the end of input as well.
    while (!std::atomic_ref<int>(keybuffer_ready).load())
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    std::atomic_ref<int>(keybuffer_ready).store(0);
    if (std::atomic_ref<int>(input_thread_eof).load()) {
      log_printf("status fgets ist NULL, exit\n");
      std::exit(-1);
    }
    log_printf("und wir bekommen <%s>\n", keybuffer);
    if (take_line(keybuffer) != Line::ANSWERED) break;
    // Resumed only once take_line is done with keybuffer, which the thread fills again. After a
    // line that ends the wait, the thread is not resumed here.
    resume_inputthread();
  }
  // A pending command already lies in keys_during_search, so emptying the buffer does not lose it.
  keybuffer[0] = 0;
  inpb = 0;
}

void uci_wait_for_stop() {
  log_printf("analysis finished, waiting for stop\n");
  char line[INPUT_LINE_SIZE];
  for (;;) {
    ICS_input(nullptr, "all", line, sizeof line);
    cut_newline(line);
    size_t n = std::strlen(line);
    if (n > 0 && line[n - 1] == '\r') line[n - 1] = 0;
    if (take_line(line) != Line::ANSWERED) return;
  }
}
