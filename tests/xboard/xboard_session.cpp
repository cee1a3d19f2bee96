/*
 * Filters the engine's output for the lines a test waits for, storing each line read in seen_
 * first, so skipped lines can still be checked; the timeout applies to each line, not to the whole
 * wait.
 */
#include "xboard_session.h"

#include <regex>

XboardSession::XboardSession(const std::string& dir, const std::vector<std::string>& args)
    : child_(std::make_unique<Child>(program_path("MirkolUCI"), args, dir)) {}

EngineLine XboardSession::next(int timeout_ms) {
  // The three dots tell the engine's own move, "1. ... e7e5", from an echoed one, "1. e2e4".
  static const std::regex move_line(R"(^\d+\. \.\.\. ([a-h][1-8][a-h][1-8][qrnb]?)$)");
  static const std::regex result_line(R"(^(White mates|Black mates|Draw|White resigns|Black resigns)$)");
  std::string line;
  while (child_->read_line(line, timeout_ms)) {
    seen_.push_back(line);
    std::smatch m;
    if (std::regex_match(line, m, move_line)) return {EngineLine::MOVE, m[1]};
    if (std::regex_match(line, result_line)) return {EngineLine::RESULT, line};
    if (line.rfind("stat01: ", 0) == 0) return {EngineLine::STAT, line};
  }
  return {};
}

bool XboardSession::wait_for(const std::string& text, int timeout_ms) {
  std::string line;
  while (child_->read_line(line, timeout_ms)) {
    seen_.push_back(line);
    if (line == text) return true;
  }
  return false;
}
