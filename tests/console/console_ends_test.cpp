// Every way the console program ends puts the terminal back: its modes as they were, normal
// video and the cursor shown. Key mode is on only while the engine searches.
#include <gtest/gtest.h>
#include <signal.h>

#include "console_session.h"

namespace {

enum class Ending { QUIT, END_OF_INPUT, INTERRUPT_KEY, TERMINATE, QUIT_KEY };

struct EndCase {
  const char* name;
  bool in_search;  // the ending comes while the engine searches
  Ending how;
  int exit_code;   // -1: ended by the signal
  int signal;
};
void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }

class Ends : public ::testing::TestWithParam<EndCase> {};

// Starts a search without a time limit and waits until its polls run.
void start_endless_search(PtySession& s) {
  ASSERT_TRUE(answer(s, "level", "gib Level : "));
  ASSERT_TRUE(answer(s, "15", "Dein 1. Zug: "));
  s.type("go\r");
  ASSERT_TRUE(s.wait_key_mode(true, WAIT_MS));
}

TEST_P(Ends, PutTheTerminalBack) {
  const EndCase& c = GetParam();
  TempDir dir;
  auto s = start_console(dir);
  EXPECT_TRUE(same_modes(s->modes(), s->first_modes())) << "key mode at the prompt";
  if (c.in_search) start_endless_search(*s);
  switch (c.how) {
    case Ending::QUIT:
      ASSERT_TRUE(answer(*s, "quit", "(j/n)? "));
      s->type("n\r");
      break;
    case Ending::END_OF_INPUT:
      s->type("\x04");
      break;
    case Ending::INTERRUPT_KEY:
      s->type("\x03");
      break;
    case Ending::QUIT_KEY:
      s->type("\x1c");
      break;
    case Ending::TERMINATE:
      kill(s->pid(), SIGTERM);
      break;
  }
  PtyEnd end = s->finish(WAIT_MS);
  EXPECT_EQ(end.exit_code, c.exit_code);
  EXPECT_EQ(end.signal, c.signal);
  EXPECT_TRUE(same_modes(s->modes(), s->first_modes()));
  ScreenModel screen = s->screen();
  EXPECT_TRUE(screen.cursor_visible());
  EXPECT_FALSE(screen.reverse_on());
  // The shell's prompt comes below the old screen, on a row of its own.
  EXPECT_EQ(screen.cursor_row(), ScreenModel::ROWS - 1) << screen.dump();
  EXPECT_EQ(screen.cursor_column(), 0);
  EXPECT_TRUE(screen.row(ScreenModel::ROWS - 1).find_first_not_of(' ') == std::string::npos) << screen.dump();
  EXPECT_TRUE(dir.has("mirkol1.out"));
  // The terminal was handed back last: nothing but text follows the restoring bytes.
  std::string out = s->output();
  EXPECT_NE(out.rfind("\x1b[0m\x1b[?25h"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Ends,
    ::testing::Values(EndCase{"QuitAndNoOtherGame", false, Ending::QUIT, 0, 0},
                      EndCase{"EndOfInputAtThePrompt", false, Ending::END_OF_INPUT, 255, 0},
                      EndCase{"InterruptKeyInASearch", true, Ending::INTERRUPT_KEY, -1, SIGINT},
                      EndCase{"QuitKeyInASearch", true, Ending::QUIT_KEY, -1, SIGQUIT},
                      EndCase{"TerminateInASearch", true, Ending::TERMINATE, -1, SIGTERM}),
    [](const ::testing::TestParamInfo<EndCase>& p) { return std::string(p.param.name); });

// Ctrl-Z in a search: the terminal is put back while the engine is stopped, key mode comes
// back when it goes on, and the search still answers its keys.
TEST(Stop, PutsTheTerminalBackUntilContinued) {
  TempDir dir;
  auto s = start_console(dir);
  start_endless_search(*s);
  s->type("\x1a");
  ASSERT_TRUE(s->wait_stopped(true, WAIT_MS));
  EXPECT_TRUE(same_modes(s->modes(), s->first_modes()));
  EXPECT_TRUE(s->wait_screen([](const ScreenModel& m) { return m.cursor_visible(); }, WAIT_MS));
  s->write_screen("\x1b[2J$ fg\r\n");  // the shell meanwhile
  kill(s->pid(), SIGCONT);
  ASSERT_TRUE(s->wait_stopped(false, WAIT_MS));
  ASSERT_TRUE(s->wait_key_mode(true, WAIT_MS));
  // The next poll draws the screen anew while the search goes on.
  EXPECT_TRUE(s->wait_text(0, 2, "   a b c d e f g h ", WAIT_MS)) << s->screen().dump();
  size_t from = s->output().size();
  s->type(" ");
  ASSERT_TRUE(s->wait_output("Mein Zug", WAIT_MS, from));
  ASSERT_TRUE(s->wait_key_mode(false, WAIT_MS));
  ASSERT_TRUE(answer(*s, "quit", "(j/n)? "));
  s->type("n\r");
  PtyEnd end = s->finish(WAIT_MS);
  EXPECT_EQ(end.exit_code, 0);
  EXPECT_TRUE(same_modes(s->modes(), s->first_modes()));
}

}  // namespace
