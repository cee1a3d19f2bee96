// The front end as each edition has it: the rows of the command, switch and variable tables,
// the configuration file, and the graphical board's notifications over a scripted session.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "base/data_files.h"
#include "commands/command_table.h"
#include "commands/config_file.h"
#include "commands/edition.h"
#include "commands/switch_table.h"
#include "commands/variable_table.h"
#include "edition_support.h"
#include "eg_state.h"
#include "eval/eval_vars.h"
#include "process_driver.h"
#include "search/search_vars.h"
#include "shared/edition_hooks.h"
#include "shared/run_mode.h"
#include "startup/game_driver.h"

namespace {

class EditionTables : public ::testing::Test {
 protected:
  // Edition, rows and defaults are global, so they are put back even when an assertion ended the
  // test early.
  void TearDown() override { become_mirkoluci(); }
};

TEST_F(EditionTables, RowsOfEachEdition) {
  EXPECT_EQ(command_count(), 99);
  EXPECT_EQ(switch_count(), 32);
  EXPECT_GE(find_command("position"), 0);
  EXPECT_EQ(find_command("tbpath"), -1);
  EXPECT_EQ(find_switch("egdb"), -1);
  EXPECT_EQ(command_row(find_command("pbfreq")).stop_pondering, 0);
  become_old_edition();
  // The counts follow from the lists below: 99 commands less the ten that go plus the nine that
  // come make 98. For the switches, 32 less swsmppv plus four make 35. A new row in either edition
  // changes both the count and a list.
  EXPECT_EQ(command_count(), 98);
  EXPECT_EQ(switch_count(), 35);
  for (const char* gone : {"debug", "hc", "ihistory", "isready", "position", "reset", "esult", "sult", "setoption", "stop"})
    EXPECT_EQ(find_command(gone), -1) << gone;
  for (const char* only : {"autofile", "bookpgn", "genegbits", "mhash", "perf", "pgn2hash", "tblimit", "tbpath", "testpgn"})
    EXPECT_GE(find_command(only), 0) << only;
  EXPECT_EQ(find_switch("swsmppv"), -1);
  for (const char* only : {"egdb", "egverbose", "koord", "quendrill"}) {
    int row = find_switch(only);
    ASSERT_GE(row, 0) << only;
    // Each of these switches starts switched on.
    EXPECT_EQ(*edition_switch(row)->flag, 1) << only;
  }
  EXPECT_EQ(command_row(find_command("pbfreq")).stop_pondering, 1);
  EXPECT_STREQ(command_row(find_command("mhash")).help, "(m)aterial(hash)ing an/ab");
  // Search and evaluation variables have defaults of their own in each edition; changing back must
  // also bring back 150 and 2560, which is checked at the end.
  EXPECT_EQ(fppssd, 300);
  EXPECT_EQ(fendgm, 3200);
  become_mirkoluci();
  EXPECT_EQ(fppssd, 150);
  EXPECT_EQ(fendgm, 2560);
}

TEST_F(EditionTables, ConfigurationFileOfTheOlderEdition) {
  become_old_edition();
  TempDir d;
  auto saved = std::filesystem::current_path();
  // write_config writes mirkol.cfg into the current directory, so the test moves to a temporary
  // one and goes back before anything is asserted.
  std::filesystem::current_path(d.path);
  // A value other than the starting 1 shows that the file takes the switch's present state.
  egverbose = 0;
  write_config();
  std::string cfg = d.read("mirkol.cfg");
  std::filesystem::current_path(saved);
  egverbose = 1;
  EXPECT_EQ(cfg.find("fppssd="), std::string::npos) << cfg;  // its own default
  EXPECT_EQ(cfg.find("fendgm="), std::string::npos);
  // Variables at their default are left out, but switches are written in any case: quendrill still
  // has its starting value and has its line.
  EXPECT_NE(cfg.find("egverbose=0\n"), std::string::npos);
  EXPECT_NE(cfg.find("quendrill=1\n"), std::string::npos);
  EXPECT_EQ(cfg.find("swsmppv="), std::string::npos);
  int rows = 0;
  // The walk ends at the null row. The line break in front of the name ties the match to the start
  // of a line, so a name that is only the tail of another does not count.
  for (int k = 0; const SWITCH_ENTRY* sw = edition_switch(k); k++, rows++)
    EXPECT_NE(cfg.find(std::string("\n") + sw->name + "="), std::string::npos) << sw->name;
  EXPECT_EQ(rows, 35);
}

// The notifications of a console session: moves, take-backs, forward, an engine move, an
// illegal move and a loaded game, in the order they came.
std::string trace_path;
// The file is opened for appending and closed at each event, so the lines lie in the order of the
// calls and none waits in a buffer when the process ends. The path is global because the hooks are
// lambdas without captures.
void trace(const char* what) {
  if (FILE* f = std::fopen(trace_path.c_str(), "a")) {
    std::fprintf(f, "%s\n", what);
    std::fclose(f);
  }
}

TEST(GuiHooks, TraceOfAScriptedSession) {
  TempDir d;
  d.write("game.pgn",
          "[Event \"t\"]\n[Site \"t\"]\n[Date \"2026.01.01\"]\n[Round \"1\"]\n[White \"a\"]\n[Black \"b\"]\n"
          "[Result \"*\"]\n\n1. d4 d5 2. c4 e6 *\n");
  // The first line answers the prompt after the missing opening book.
  d.write("script", "\nA\ne2e4\ne7e5\ne2e5\nr\nr\nv\nn\n2000\nG\nload\ngame.pgn\nquit\nn\n");
  trace_path = (d.path / "trace").string();
  // The session runs in a child, so its directory, redirected stdout, edition and hooks vanish
  // with it and need no putting back.
  pid_t pid = fork();
  if (pid == 0) {
    std::filesystem::current_path(d.path);
    // A status of its own tells a failed redirection from a finished session, which ends with 0.
    if (!std::freopen("/dev/null", "w", stdout)) _exit(3);
    become_old_edition();
    set_program_path(program_path("msmirkol").c_str());
    gui_hooks.at_end_hook = [] { trace("at_end"); };
    gui_hooks.at_start_hook = [] { trace("at_start"); };
    gui_hooks.can_forward_hook = [] { trace("can_forward"); };
    gui_hooks.can_takeback_hook = [] { trace("can_takeback"); };
    gui_hooks.before_engine_move_hook = [] { trace("before_engine_move"); };
    gui_hooks.after_engine_move_hook = [] { trace("after_engine_move"); };
    gui_hooks.illegal_move_hook = [](MOVE) { trace("illegal_move"); };
    // The session takes its input from the script in place of the keyboard, one line for each
    // prompt.
    cmd_input = std::fopen("script", "r");
    std::snprintf(cmd_file_name, sizeof cmd_file_name, "script");
    play_games();
    // _exit skips the flushing of open streams and the test framework's own end, so the streams
    // are flushed by hand first.
    std::fflush(nullptr);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // False when a signal ended the child; only a normal exit has a status to compare.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  // The whole trace is compared, so an extra or repeated notification fails as well as a missing
  // one.
  EXPECT_EQ(d.read("trace"),
            "at_end\nat_start\n"                                       // game start
            "at_end\ncan_takeback\nat_end\ncan_takeback\n"             // e2e4, e7e5
            "illegal_move\n"                                           // e2e5
            "can_forward\ncan_forward\nat_start\n"                     // r, r
            "can_takeback\n"                                           // v: not at the end yet
            "before_engine_move\nafter_engine_move\nat_end\ncan_takeback\n"  // G
            "can_forward\nat_start\n");                                // load
}

}  // namespace
