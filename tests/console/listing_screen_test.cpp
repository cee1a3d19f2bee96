// Listings on the fixed screen: help, swi and var page below the message row and ask after the
// page they show, the level menu clears itself, so the screen never scrolls and its header and
// clocks stay where they are drawn; a shorter terminal pages by the rows it has.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "console_session.h"

namespace {

const std::string move_prompt = "Dein 1. Zug: ";
const std::string press = "<Press Return>";

bool blank(const std::string& row) { return row.find_first_not_of(' ') == std::string::npos; }

int row_with(const ScreenModel& m, const std::string& text) {
  for (int r = 0; r < ScreenModel::ROWS; r++)
    if (m.row(r).find(text) != std::string::npos) return r;
  return -1;
}

int rows_with(const ScreenModel& m, const std::string& text) {
  int n = 0;
  for (int r = 0; r < ScreenModel::ROWS; r++) n += m.row(r).find(text) != std::string::npos;
  return n;
}

// Waits until the output after from holds a or b: 0 for a, 1 for b, -1 at the timeout.
int wait_either(PtySession& s, size_t from, const std::string& a, const std::string& b) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(WAIT_MS);
  while (std::chrono::steady_clock::now() < end) {
    std::string out = s.output().substr(from);
    size_t pa = out.find(a), pb = out.find(b);
    if (pa != std::string::npos || pb != std::string::npos) return pa < pb ? 0 : 1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return -1;
}

// Types the line, then Return at each "<Press Return>" until next comes. Every page ends right
// above its prompt, which stands at column 0 no lower than the last row but one, with nothing
// below it. The pages seen.
int page_through(PtySession& s, const std::string& line, const std::string& next, int rows) {
  int pages = 0;
  for (std::string typed = line;; typed.clear()) {
    size_t from = s.output().size();
    s.type(typed + "\r");
    int which = wait_either(s, from, press, next);
    EXPECT_GE(which, 0) << "neither \"" << press << "\" nor \"" << next << "\" after \"" << typed << "\"\n"
                        << s.screen().dump();
    if (which != 0) return pages;
    pages++;
    EXPECT_TRUE(s.wait_screen([](const ScreenModel& m) { return row_with(m, press) >= 0; }, WAIT_MS));
    ScreenModel m = s.screen();
    int at = row_with(m, press);
    EXPECT_LE(at, rows - 2) << m.dump();
    EXPECT_EQ(m.text(0, at, int(press.size())), press) << m.dump();
    EXPECT_GT(at, ROW_MESSAGE + 1) << m.dump();
    EXPECT_FALSE(blank(m.row(at - 1))) << "the page ends above its prompt\n" << m.dump();
    for (int r = at + 1; r < ScreenModel::ROWS; r++) EXPECT_TRUE(blank(m.row(r))) << r << "\n" << m.dump();
  }
}

// The header and the clock rows stand once each, where the board drew them.
void expect_screen_in_place(const ScreenModel& m) {
  for (const auto& [text, row] : std::vector<std::pair<std::string, int>>{
           {"MIRKOLUCI Version 3.61", 1}, {"Mensch    Computer", 8}, {"Uhren:", 9}}) {
    EXPECT_EQ(rows_with(m, text), 1) << text << "\n" << m.dump();
    EXPECT_EQ(row_with(m, text), row) << text << "\n" << m.dump();
  }
}

TEST(Listings, NeverScrollTheScreen) {
  TempDir dir;
  auto s = start_console(dir);
  EXPECT_GE(page_through(*s, "swi", move_prompt, ScreenModel::ROWS), 2);
  EXPECT_EQ(row_with(s->screen(), "<A>:"), -1) << "swi clears its list";
  expect_screen_in_place(s->screen());
  EXPECT_GE(page_through(*s, "help", move_prompt, ScreenModel::ROWS), 2);
  expect_screen_in_place(s->screen());
  EXPECT_GE(page_through(*s, "var", "welche (0=exit", ScreenModel::ROWS), 1);
  EXPECT_EQ(row_with(s->screen(), "Variablen aendern"), ROW_MESSAGE) << s->screen().dump();
  ASSERT_TRUE(answer(*s, "0", move_prompt));
  ASSERT_TRUE(answer(*s, "level", "gib Level : "));
  ASSERT_TRUE(answer(*s, "8", move_prompt));
  EXPECT_TRUE(s->wait_screen([](const ScreenModel& m) { return row_with(m, "Uhren:") == 9; }, WAIT_MS));
  EXPECT_EQ(row_with(s->screen(), "all/5Min"), -1) << "the menu is gone\n" << s->screen().dump();
  ASSERT_TRUE(answer(*s, "A", move_prompt));
  ASSERT_TRUE(answer(*s, "e2e4", "Dein 1. Zug"));
  ASSERT_TRUE(answer(*s, "r", "zurueckgenommen"));
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  ScreenModel m = s->screen();
  expect_screen_in_place(m);
  EXPECT_TRUE(m.unknown().empty());
}

// The older edition lists more switches through the same pages.
TEST(Listings, OlderEditionSwi) {
  TempDir dir;
  PtySession s(program_path("msmirkol"), {"-b", "aus"}, dir.path.string(), {"EGDB"});
  ASSERT_TRUE(s.wait_text(5, ROW_PROMPT, move_prompt, WAIT_MS)) << s.screen().dump();
  EXPECT_GE(page_through(s, "swi", move_prompt, ScreenModel::ROWS), 2);
  ScreenModel m = s.screen();
  EXPECT_EQ(row_with(m, "<egdb>:"), -1) << m.dump();
  EXPECT_EQ(rows_with(m, "Uhren:"), 1) << m.dump();
  EXPECT_EQ(row_with(m, "Uhren:"), 9) << m.dump();
  ASSERT_TRUE(answer(s, "quit", "(j/n)? "));
  s.type("n\r");
  EXPECT_EQ(s.finish(WAIT_MS).exit_code, 0);
}

TEST(Listings, AShortTerminalPagesByItsRows) {
  TempDir dir;
  auto s = start_console(dir);
  s->set_rows(20);
  EXPECT_GE(page_through(*s, "swi", move_prompt, 20), 4);
  EXPECT_GE(page_through(*s, "var", "welche (0=exit", 20), 3);
  ASSERT_TRUE(answer(*s, "0", move_prompt));
  expect_screen_in_place(s->screen());
}

}  // namespace
