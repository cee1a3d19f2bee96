// Reading what a program wrote: its lines up to a word, texts in their order, and counts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process_driver.h"

// Output lines up to and including the first that begins with word; the test fails without one.
inline std::vector<std::string> lines_until(Child& c, const std::string& word, int timeout_ms) {
  std::vector<std::string> out;
  std::string line;
  while (c.read_line(line, timeout_ms)) {
    out.push_back(line);
    if (line.rfind(word, 0) == 0) return out;
  }
  ADD_FAILURE() << "no line beginning with " << word;
  return out;
}

// Texts must appear in this order.
inline void expect_in_order(const std::string& out, const std::vector<std::string>& texts) {
  size_t at = 0;
  for (const std::string& t : texts) {
    size_t found = out.find(t, at);
    ASSERT_NE(found, std::string::npos) << "missing \"" << t << "\" in\n" << out;
    at = found + t.size();
  }
}

// Times what occurs in text, overlapping ones counted.
inline int count_of(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}
