// Pondering at the console: when the expected move is typed, the engine's search goes on from
// the ponder search (its main log shows the iterations and node counts continue).
#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <thread>

#include "console_session.h"

namespace {

struct IterationLine {
  size_t at;  // offset in the log
  int iteration;
  long nodes;
};

// The iteration lines of the search progress ("* I 4  " and the node count) in the text.
std::vector<IterationLine> iteration_lines(const std::string& log) {
  std::vector<IterationLine> out;
  static const std::regex line(R"(\* I ?(\d+). +(\d+) )");
  for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it)
    out.push_back({size_t(it->position()), std::stoi((*it)[1]), std::stol((*it)[2])});
  return out;
}

// Waits until the main log holds text after offset from.
bool wait_log(const TempDir& dir, const std::string& text, size_t from, int timeout_ms) {
  for (int waited = 0; waited < timeout_ms; waited += 20) {
    std::string log = main_log(dir);
    if (log.size() > from && log.find(text, from) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(ConsolePonder, TheExpectedMoveResumesThePonderSearch) {
  TempDir dir;
  auto s = start_console(dir);
  ASSERT_TRUE(answer(*s, "max_it", "Gib Wert:"));
  ASSERT_TRUE(answer(*s, "10", "Dein 1. Zug: "));
  ASSERT_TRUE(answer(*s, "pb", "Dein 1. Zug: "));
  // The ponder search reads the keys a hundred times a second.
  ASSERT_TRUE(answer(*s, "pbfreq", "gib Frequenz"));
  ASSERT_TRUE(answer(*s, "100", "Dein 1. Zug: "));
  ASSERT_TRUE(answer(*s, "go", "Mein Zug"));
  ASSERT_TRUE(wait_log(dir, "ComputerZug 1 ist", 0, WAIT_MS)) << main_log(dir);
  std::string log = main_log(dir);
  size_t move_at = log.find("ComputerZug 1 ist");
  // The expected reply is the second move of the line the engine's search ended with.
  size_t pv = log.rfind("Principal Variation\n", move_at);
  ASSERT_NE(pv, std::string::npos) << log;
  std::smatch m;
  std::string line_text = log.substr(pv, 200);
  ASSERT_TRUE(std::regex_search(line_text, m, std::regex(R"( 2: \w?([a-h][1-8])\W?([a-h][1-8]))"))) << line_text;
  std::string reply = std::string(m[1]) + std::string(m[2]);
  // The ponder search has finished a few iterations of its own.
  ASSERT_TRUE(wait_log(dir, "* I 5", move_at, WAIT_MS)) << main_log(dir).substr(move_at);
  s->type(reply + "\r");
  ASSERT_TRUE(s->wait_output("Dein 2. Zug: ", WAIT_MS)) << s->screen().dump();
  ASSERT_TRUE(wait_log(dir, "ComputerZug 2 ist", move_at, WAIT_MS)) << main_log(dir).substr(move_at);

  log = main_log(dir);
  size_t guessed = log.find("guessed the move!", move_at);
  ASSERT_NE(guessed, std::string::npos) << log.substr(move_at);
  std::vector<IterationLine> lines = iteration_lines(log.substr(move_at));
  const IterationLine* last_ponder = nullptr;
  const IterationLine* first_after = nullptr;
  for (const IterationLine& l : lines) {
    if (move_at + l.at < guessed) last_ponder = &l;
    else if (!first_after) first_after = &l;
  }
  ASSERT_TRUE(last_ponder && first_after) << log.substr(move_at);
  // No new first iteration: the iterations and the node count go on.
  EXPECT_GE(first_after->iteration, last_ponder->iteration) << log.substr(move_at);
  EXPECT_GT(first_after->nodes, last_ponder->nodes) << log.substr(move_at);
  std::smatch total;
  std::string tail = log.substr(guessed);
  ASSERT_TRUE(std::regex_search(tail, total, std::regex(R"(\* Total +(\d+))")));
  EXPECT_GT(std::stol(total[1]), last_ponder->nodes);
}

}  // namespace
