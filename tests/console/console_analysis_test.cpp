// The console's analysis (switch A off, autoana on): a line typed while it searches runs as a
// command and the analysis goes on; the end of input ends it and the program.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "console_session.h"
#include "program_output.h"

namespace {

const std::string move_prompt = "Dein 1. Zug: ";

bool wait_log(const TempDir& dir, const std::string& text, int timeout_ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (main_log(dir).find(text) == std::string::npos) {
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

TEST(ConsoleAnalysis, ATypedLineRunsAsACommand) {
  TempDir dir;
  auto s = start_console(dir);
  ASSERT_TRUE(answer(*s, "A", move_prompt));
  s->type("autoana\r");
  ASSERT_TRUE(s->wait_key_mode(true, WAIT_MS)) << s->screen().dump();
  s->type("m\r");
  ASSERT_TRUE(wait_log(dir, "Switch (M)usik aus", WAIT_MS)) << main_log(dir);
  // The analysis searches again, and answers the next line too.
  ASSERT_TRUE(s->wait_key_mode(true, WAIT_MS)) << s->screen().dump();
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  ASSERT_TRUE(answer(*s, "quit", "(j/n)? "));
  s->type("n\r");
  PtyEnd end = s->finish(WAIT_MS);
  EXPECT_EQ(end.exit_code, 0);
  std::string log = main_log(dir);
  EXPECT_EQ(log.find("unzulaessiger Zug: m"), std::string::npos) << log;
  EXPECT_GE(count_of(log, "* I 1 "), 2) << "the analysis did not search again";
}

// Over a pipe that ends while the analysis runs: the program ends at once.
TEST(ConsoleAnalysis, EndOfInputEndsIt) {
  TempDir dir;
  dir.write("mirkol.rc", "logfile=true\n");
  RunResult r = run_program(engine_path(), {"-b", "aus"}, "console\nA\nautoana\n", dir.path.string(), 20000);
  EXPECT_EQ(r.signal, 0) << "still running";
  EXPECT_EQ(r.exit_code, 255);
  EXPECT_NE(main_log(dir).find("status fgets ist NULL"), std::string::npos) << main_log(dir);
}

}  // namespace
