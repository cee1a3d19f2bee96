// Talks to the engine program in xboard mode over pipes, as an interface would.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "process_driver.h"

// A line of the engine: its move, a result, or the answer "stat01: ..." to ".".
struct EngineLine {
  enum Kind { MOVE, RESULT, STAT, END } kind = END;
  std::string text;  // the move's coordinates, the result line, or the whole line
};

class XboardSession {
 public:
  explicit XboardSession(const std::string& dir, const std::vector<std::string>& args = {});
  void send(const std::string& text) { child_->send(text); }
  // The next move, result or stat01 line; every line is kept in seen(). END at the end or timeout.
  EngineLine next(int timeout_ms = 60000);
  // Reads until a line that equals text; false at the end or timeout.
  bool wait_for(const std::string& text, int timeout_ms = 60000);
  const std::vector<std::string>& seen() const { return seen_; }
  RunResult finish(int timeout_ms = 20000) { return child_->finish(timeout_ms); }

 private:
  std::unique_ptr<Child> child_;
  std::vector<std::string> seen_;
};
