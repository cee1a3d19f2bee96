// The older edition at its console with the test endgame databases: a database win is played
// at once, and the best-move row shows that move with its database value.
#include <gtest/gtest.h>

#include <filesystem>

#include "console_session.h"

namespace {

// A copy of the test databases with the readme the start-up check looks for.
std::string copy_databases(const TempDir& d) {
  std::filesystem::create_directory(d.path / "egdb");
  for (const auto& f : std::filesystem::directory_iterator(MIRKOL_EGDB_DIR))
    if (f.is_regular_file()) std::filesystem::copy_file(f.path(), d.path / "egdb" / f.path().filename());
  d.write("egdb/readme", "databases\n");
  return (d.path / "egdb").string();
}

TEST(EgdbScreen, TheBestMoveRowShowsTheMovePlayed) {
  TempDir dir;
  std::string egdb = copy_databases(dir);
  dir.write("pos.epd", "8/8/8/8/3k4/8/8/R6K w - - 0 1\n");
  PtySession s(program_path("msmirkol"), {"-b", "aus", "-e", "pos.epd"}, dir.path.string(), {"EGDB=" + egdb});
  ASSERT_TRUE(s.wait_text(5, ROW_PROMPT, "Dein 1. Zug: ", WAIT_MS)) << s.screen().dump();
  ASSERT_TRUE(answer(s, "G", "Mein Zug"));
  ASSERT_TRUE(s.wait_text(5, 15, "Mein Zug    a1-d1", WAIT_MS)) << s.screen().dump();
  ScreenModel m = s.screen();
  auto word = [](const std::string& text) { return text.substr(0, text.find(' ')); };
  std::string played = word(m.text(17, 15, 10));
  EXPECT_EQ(played, "a1-d1+");
  EXPECT_EQ(m.text(40, 6, 10), "Best Move ") << m.dump();
  EXPECT_EQ(word(m.text(50, 6, 9)), played) << m.dump();
  EXPECT_NE(m.text(58, 6, 22).find(" M15"), std::string::npos) << m.dump();
  EXPECT_NE(m.row(ROW_MESSAGE).find("Matt in 15 Zuegen"), std::string::npos) << m.dump();
  ASSERT_TRUE(answer(s, "quit", "(j/n)? "));
  s.type("n\r");
  EXPECT_EQ(s.finish(WAIT_MS).exit_code, 0);
}

}  // namespace
