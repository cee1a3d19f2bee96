// The clock commands at the console, from a command file: the level menu, Z and abstim, with
// the budgets they leave in the main log.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "process_driver.h"

namespace {

TEST(ConsoleClock, LevelMenuZAndAbstimGiveTheirBudgets) {
  char tmpl[] = "/tmp/mirkol-clock-XXXXXX";
  std::filesystem::path dir = mkdtemp(tmpl);
  std::ofstream(dir / "mirkol.rc") << "logfile=true\n";
  // Row 16 is refused, row 3 is 60 moves in 15 minutes; the first Z switches the clock off,
  // the second asks for two controls; abstim 120 is the row "1Z/ 2Min".
  std::ofstream(dir / "cmds") << "\nlevel\n16\n3\nZ\nZ\n2\n10\n40\n5\n60\nabstim\n120\nquit\nn\n";
  RunResult r = run_program(program_path("MirkolUCI"), {"cmds"}, "", dir.string(), 30000);
  EXPECT_EQ(r.exit_code, 0);
  std::ifstream f(dir / "mirkol1.out");
  std::stringstream s;
  s << f.rdbuf();
  std::string log = s.str();
  std::filesystem::remove_all(dir);
  size_t at = 0;
  for (const char* text : {"Zeitlimit := 15 Sek./Zug, max_time= 900, cnt_moves= 60, total_time= 0\n",
                           "ZeitLimit aus, Fnodel ist 1024\n",
                           "Zeitlimit := 10 Sek./Zug, max_time= 400, cnt_moves= 40, total_time= 0\n",
                           "Abs.Zeitlimit := 120 Sek./Zug\n"}) {
    size_t found = log.find(text, at);
    ASSERT_NE(found, std::string::npos) << "missing \"" << text << "\" in\n" << log;
    at = found;
  }
}

}  // namespace
