#include "search/poll_lines.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/key_input.h"
#include "base/log_streams.h"
#include "board/board.h"
#include "board/search_data.h"
#include "search/search_driver.h"
#include "search/search_limits.h"
#include "search/search_output.h"
#include "system/input_reader.h"

namespace {

constexpr int LINE_SIZE = 256;  // enough of a line to know its command word
constexpr int ESC = 27;

// Lines that end the engine's search without a move; the command interpreter runs them next.
// The game ends, the engine leaves its side, or the position changes under the search.
const char* const ENDING_WORDS[] = {"force", "new",  "quit",   "q",     "result", "1-0", "0-1",    "*",
                                    "edit",  "undo", "remove", "white", "black",  "go",  "analyze"};

int last_stat_searched = -1;  // root moves searched at the last "stat01" line

// The line's first word in word (size bytes).
void first_word(const char* line, char* word, int size) {
  while (*line == ' ' || *line == '\t') line++;
  int n = 0;
  while (line[n] && !std::isspace(static_cast<unsigned char>(line[n])) && n < size - 1) n++;
  std::memcpy(word, line, size_t(n));
  word[n] = 0;
}

bool ends_search(const char* word) {
  for (const char* w : ENDING_WORDS)
    if (std::strcmp(word, w) == 0) return true;
  return false;
}

// Takes the first waiting line, the one the last peek after a restart showed.
void take_line() {
  char rest[LINE_SIZE];
  input_read_line(rest, sizeof rest);
}

}  // namespace

bool line_is(const char* line, const char* word) {
  size_t n = std::strlen(word);
  if (std::strncmp(line, word, n) != 0) return false;
  for (const char* p = line + n; *p; p++)
    if (*p != ' ' && *p != '\t' && *p != '\r') return false;
  return true;
}

void answer_isready() {
  std::printf("readyok\n");
  std::fflush(stdout);
  log_printf("-> readyok\n");
}

void print_stat01() {
  std::printf("stat01: %d %ld %d %d %d\n", elapsed_time(), nodes, iteration, mvtot - nmoves[0], mvtot);
  std::fflush(stdout);
  last_stat_searched = nmoves[0];
}

void print_stat01_on_change() {
  if (nmoves[0] != last_stat_searched) print_stat01();
}

int poll_engine_lines() {
  char line[LINE_SIZE], word[LINE_SIZE];
  for (;;) {
    int r = input_peek_line(line, sizeof line);
    if (r == 0) return 0;
    if (r < 0) {
      log_printf("--- end of input during the search\n");
      return -1;
    }
    log_printf("--- line during the search <%s>\n", line);
    first_word(line, word, sizeof word);
    if (std::strcmp(word, "?") == 0) return 1;
    if (ends_search(word)) return -1;
    if (std::strcmp(word, "post") == 0)
      post = 1;
    else if (std::strcmp(word, "nopost") == 0)
      post = 0;
  }
}

int poll_uci_lines() {
  char line[LINE_SIZE];
  for (;;) {
    input_peek_restart();
    int r = input_peek_line(line, sizeof line);
    if (r == 0) return 0;
    if (r < 0) return -1;  // the interpreter meets the end of input next
    log_printf("----------->  swautoanalysis NOT swre keys_during_search <%s>\n", line);
    char c = line[0];
    if (c == ESC || c == 'q') return -1;
    if (autoana && line_is(line, ".")) {
      take_line();
      print_stat01();
      continue;
    }
    if (c == 'G' || c == ' ' || c == '?') {
      take_line();
      return 1;
    }
    if (line_is(line, "debug on") || line_is(line, "debug off")) {
      ucidebug = line[7] == 'n';
      take_line();
      continue;
    }
    if (line_is(line, "isready") || line_is(line, "ponderhit")) {
      if (c == 'i') answer_isready();
      take_line();
      continue;
    }
    if (line_is(line, "stop")) {
      log_printf("---stop!\n");
      stop_line_seen = 1;
      take_line();
      return 1;
    }
    return -1;
  }
}

int poll_analysis_lines() {
  char line[LINE_SIZE], word[LINE_SIZE];
  input_peek_restart();
  for (;;) {
    int r = input_peek_line(line, sizeof line);
    if (r == 0) return 0;
    if (r < 0) return -1;
    first_word(line, word, sizeof word);
    if (std::strcmp(word, ".") != 0) {
      log_printf("--- line during the analysis <%s>\n", line);
      return -1;
    }
    take_line();
    print_stat01();
  }
}
