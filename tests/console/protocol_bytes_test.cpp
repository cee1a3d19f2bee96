// The protocol streams carry no screen bytes: no escape sequence, bell or shift code, over a
// pipe and on a terminal; on a terminal the protocol modes leave its modes alone and read a
// typed line as a pipe would.
#include <gtest/gtest.h>

#include "console_session.h"

namespace {

std::string screen_bytes(const std::string& out) {
  std::string found;
  for (char c : out)
    if (c == '\x1b' || c == '\x07' || c == '\x0e' || c == '\x0f') found += c;
  return found;
}

struct ProtocolCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> exchange;  // a line sent, the text awaited
};
void PrintTo(const ProtocolCase& c, std::ostream* out) { *out << c.name; }

// Each session switches the quiet display off and asks for a move, so that every slot that a
// console would draw is reached.
const std::vector<ProtocolCase> sessions = {
    {"Uci", {"uci"},
     {{"isready", "readyok"},
      {"swquiet", ""},
      {"position startpos moves e2e4", ""},
      {"go depth 3", "bestmove"},
      {"go infinite", "info depth 2"},
      {"stop", "bestmove"}}},
    {"Xboard", {"ics"},
     {{"new", ""}, {"level 40 1 0", ""}, {"time 300", ""}, {"otim 300", ""}, {"swquiet", ""}, {"s", ""}, {"e2e4", "1. ... "}, {"e7e6x", "Illegal move"}, {"sys", ""}}},
};

class OverAPipe : public ::testing::TestWithParam<ProtocolCase> {};

TEST_P(OverAPipe, CarriesNoScreenBytes) {
  const ProtocolCase& c = GetParam();
  TempDir dir;
  Child engine(engine_path(), c.args, dir.path.string());
  std::string out, line;
  for (const auto& [send, expect] : c.exchange) {
    engine.send(send + "\n");
    while (!expect.empty() && engine.read_line(line, WAIT_MS)) {
      out += line + "\n";
      if (line.find(expect) != std::string::npos) break;
    }
  }
  engine.send("quit\n");
  RunResult r = engine.finish(WAIT_MS);
  out += r.out;
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(screen_bytes(out), "") << out;
}

class OnATerminal : public ::testing::TestWithParam<ProtocolCase> {};

TEST_P(OnATerminal, CarriesNoScreenBytesAndLeavesTheModes) {
  const ProtocolCase& c = GetParam();
  TempDir dir;
  PtySession s(engine_path(), c.args, dir.path.string(), {"LANG=C.UTF-8"});
  for (const auto& [send, expect] : c.exchange) {
    size_t from = s.output().size();
    s.type(send + "\r");
    if (!expect.empty()) {
      EXPECT_TRUE(s.wait_output(expect, WAIT_MS, from)) << send << "\n" << s.output();
    }
    EXPECT_TRUE(same_modes(s.modes(), s.first_modes()));
  }
  s.type("quit\r");
  PtyEnd end = s.finish(WAIT_MS);
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_EQ(screen_bytes(s.output()), "") << s.output();
  EXPECT_TRUE(same_modes(s.modes(), s.first_modes()));
}

const auto case_name = [](const ::testing::TestParamInfo<ProtocolCase>& p) { return std::string(p.param.name); };
INSTANTIATE_TEST_SUITE_P(Sessions, OverAPipe, ::testing::ValuesIn(sessions), case_name);
INSTANTIATE_TEST_SUITE_P(Sessions, OnATerminal, ::testing::ValuesIn(sessions), case_name);

}  // namespace
