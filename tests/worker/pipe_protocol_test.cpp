// The engine's side of the worker pipe: MirkolUCI beside a stand-in "parsearch" that records
// the pipe; each UCI session must give exactly these messages, and after each search the stop
// word must name every search the worker was asked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pipe_stream.h"
#include "process_driver.h"

namespace {

// Plays scripted sessions against the engine while a recorder in the worker's place stores the
// pipe's bytes, then decodes the recording and compares it with the expected messages. The table
// of cases feeds one parameterized test, which also reads the stop word from shared memory while
// the engine is alive. A separate test covers the console, where only a run of hash messages is
// checked. Recordings are read after the engine has ended, because the stream is complete only
// then.
constexpr int WAIT_MS = 20000;
constexpr const char* GTB_DIR = "/usr/share/gaviotatb/gtb1";  // Debian's three-men tables

struct SessionCase {
  const char* name;
  std::vector<std::string> lines;     // after "uci"; "go ...|k", "isready|k": the stop word is k after its
                                      // bestmove, its readyok
  std::vector<std::string> messages;  // what follows the directory message
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const SessionCase& c, std::ostream* out) { *out << c.name; }

// These three messages are expected once, before the first search the worker takes part in; later
// searches in the same session go without them.
const std::vector<std::string> search_settings(int depth) {
  return {"dpth " + std::to_string(depth), "pbfq 2", "shpv 1"};
}

// Lets a case splice the shared settings between its own messages, keeping the order of the parts.
std::vector<std::string> join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Sizes in init and rhsh are in KB: the default Hash of 5 gives 5 * 1024 = 5120, and Hash 16 gives
// 16384. A new position is sent whole, with strt or fenp and then all its moves, even if it only
// extends the last one. The stop word counts only searches shared with the worker: in the case
// that drops to one process it stays at 1 for the solo search and becomes 2 when the worker is
// back.
const SessionCase session_cases[] = {
    {"first_sync_then_one_without_the_settings",
     {"setoption name SMP Processes value 2", "isready", "position startpos moves e2e4 e7e5 g1f3", "go depth 2|1",
      "position startpos moves e2e4 e7e5 g1f3 b8c6", "go depth 2|2"},
     join({{"init 5120 0 1", "ihsh", "strt", "move e2e4", "move e7e5", "move g1f3"},
           search_settings(2),
           {"anal 1", "strt", "move e2e4", "move e7e5", "move g1f3", "move b8c6", "anal 1", "quit"}})},
    {"start_squares_with_black_to_move_are_a_fen",
     {"setoption name SMP Processes value 2", "isready",
      "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", "go depth 1|1"},
     join({{"init 5120 0 1", "ihsh", "ihsh", "fenp rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1"},
           search_settings(1),
           {"anal 1", "quit"}})},
    {"promotion_with_an_upper_case_letter",
     {"setoption name SMP Processes value 2", "isready", "position fen 8/4P3/8/8/8/8/k7/7K w - - 0 1 moves e7e8q",
      "go depth 1|1"},
     join({{"init 5120 0 1", "ihsh", "ihsh", "fenp 8/4P3/8/8/8/8/k7/7K w - - 0 1", "move e7e8Q"},
           search_settings(1),
           {"anal 1", "quit"}})},
    {"options_tables_and_clearing",
     {"setoption name SMP Processes value 2", "isready", "setoption name Use TableBases value false",
      "setoption name MultiPV value 3", "position startpos", "go depth 1|1", "setoption name Hash value 16",
      "setoption name Clear Hash", "isready|1", "position startpos moves e2e4", "go depth 1|2"},
     join({{"init 5120 0 1", "ihsh", "ihsh", "strt"},
           search_settings(1),
           {"altb 0", "anal 3", "fhsh", "rhsh 16384", "ihsh", "strt", "move e2e4", "altb 0", "anal 3", "quit"}})},
    {"one_process_idles_the_worker_and_two_take_it_up_again",
     {"setoption name SMP Processes value 2", "isready", "position startpos", "go depth 1|1",
      "setoption name SMP Processes value 1", "position startpos moves e2e4", "go depth 1|1",
      "setoption name Hash value 8", "setoption name SMP Processes value 2", "position startpos moves e2e4",
      "go depth 1|2"},
     join({{"init 5120 0 1", "ihsh", "ihsh", "strt"},
           search_settings(1),
           {"anal 1", "fhsh", "rhsh 8192", "strt", "move e2e4", "anal 1", "quit"}})},
    {"tablebase_root_filter_clears_the_table",
     {"setoption name SMP Processes value 2", "setoption name NalimovPath value " + std::string(GTB_DIR), "isready",
      "position fen 8/8/8/4k3/8/8/3BK3/8 w - - 0 1", "go depth 1|1"},
     join({{"init 5120 3 1", "ihsh", "ihsh", "fenp 8/8/8/4k3/8/8/3BK3/8 w - - 0 1"},
           search_settings(1),
           {"anal 1", "ihsh", "quit"}})},
    {"a_worker_started_after_the_handshake_gets_the_tables_size",
     {"setoption name Hash value 8", "isready", "setoption name SMP Processes value 2",
      "position startpos moves d2d4", "go depth 1|1"},
     join({{"init 8192 0 1", "strt", "move d2d4"}, search_settings(1), {"anal 1", "quit"}})},
    // The console's hash commands ask questions: in UCI mode they change nothing.
    {"console_hash_commands_change_nothing",
     {"setoption name SMP Processes value 2", "isready", "hc", "8", "hash", "hash", "0", "isready",
      "position startpos", "go depth 1|1"},
     join({{"init 5120 0 1", "ihsh", "ihsh", "strt"}, search_settings(1), {"anal 1", "quit"}})},
};

class PipeProtocol : public testing::TestWithParam<SessionCase> {};

TEST_P(PipeProtocol, SessionGivesExactlyTheseMessages) {
  const SessionCase& c = GetParam();
  // Runs before anything is started, so a machine without the tables skips the case instead of
  // failing it.
  for (const std::string& line : c.lines)
    if (line.find(GTB_DIR) != std::string::npos && !std::filesystem::exists(GTB_DIR)) GTEST_SKIP() << "no tables";
  TempDir dir;
  copy_program_file("MirkolUCI", dir.path.string());
  copy_program_file("kbk.bit", dir.path.string());
  copy_program_file("kbkb.bit", dir.path.string());
  // The recorder takes the worker's file name in the engine's own directory. It writes pipe.dump
  // beside itself, so the recording lands in this directory too.
  copy_program_file("pipe_dump", dir.path.string(), "parsearch");
  Child engine((dir.path / "MirkolUCI").string(), {}, dir.path.string());
  // Lines that do not match are read and dropped, so words must be awaited in the order the engine
  // sends them.
  auto until = [&](const std::string& word) {
    std::string line;
    while (engine.read_line(line, WAIT_MS)) {
      if (line.rfind(word, 0) == 0) return true;
    }
    ADD_FAILURE() << "no line beginning with " << word;
    return false;
  };
  engine.send("uci\n");
  ASSERT_TRUE(until("uciok"));
  for (const std::string& entry : c.lines) {
    // Cuts off the expected stop word, which is for the test and not for the engine. Without a '|'
    // find returns npos and the whole entry is kept.
    std::string line = entry.substr(0, entry.find('|'));
    engine.send(line + "\n");
    if (line == "isready") {
      ASSERT_TRUE(until("readyok"));
      // The two differ only if the entry carried "|k", so a plain isready checks no stop word.
      if (line != entry) {
        EXPECT_EQ(stop_word_of(engine.pid()), std::stoll(entry.substr(entry.find('|') + 1)));
      }
    }
    if (line.rfind("go", 0) == 0) {
      ASSERT_TRUE(until("bestmove")) << line;
      // The extra round trip lets the engine get past its bestmove before the stop word is read
      // from outside.
      engine.send("isready\n");
      ASSERT_TRUE(until("readyok"));
      // A go entry must carry its "|k": without it npos + 1 wraps to 0, and stoll throws on the
      // text "go ...".
      EXPECT_EQ(stop_word_of(engine.pid()), std::stoll(entry.substr(entry.find('|') + 1))) << line;
    }
  }
  // Kept for the checks after the process has ended: the id sent with init and the names in shared
  // memory.
  int pid = engine.pid();
  engine.send("quit\n");
  RunResult r = engine.finish(WAIT_MS);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  DECODED_STREAM d = decode_pipe(dir.read("pipe.dump"));
  EXPECT_TRUE(d.exact);
  EXPECT_EQ(d.init_pid, pid);
  ASSERT_FALSE(d.messages.empty());
  // The directory comes first and ends in a slash; it differs from run to run, so it is checked
  // here and left out of the cases.
  EXPECT_EQ(d.messages[0], "dir " + dir.path.string() + "/");
  std::vector<std::string> rest(d.messages.begin() + 1, d.messages.end());
  EXPECT_EQ(rest, c.messages);
  // The engine must have removed its shared sections by the time it exits, or their names would
  // still be listed.
  EXPECT_TRUE(shm_names_of(pid).empty());
}

// At the console the worker follows the hash commands: hc counts 1000 KB a MB; hash switches
// the table off and on again with its smallest size (index 0, the worker's 4 probes): 4096
// entries of 16 bytes plus the 128 KB that HashConfig keeps.
TEST(PipeProtocolConsole, HashCommandsRebuildTheWorkersTable) {
  TempDir dir;
  copy_program_file("MirkolUCI", dir.path.string());
  copy_program_file("kbk.bit", dir.path.string());
  copy_program_file("kbkb.bit", dir.path.string());
  copy_program_file("pipe_dump", dir.path.string(), "parsearch");
  // The 8 answers hc and the 0 answers the second hash. In turn, hc frees the table and builds one
  // of 8 * 1000 = 8000 KB, the first hash frees it, and the second builds one of 64 + 128 = 192
  // KB.
  RunResult r = run_program((dir.path / "MirkolUCI").string(), {"-smp2", "-b", "aus"},
                            "console\nhc\n8\nhash\nhash\n0\nquit\nn\n", dir.path.string(), WAIT_MS);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  DECODED_STREAM d = decode_pipe(dir.read("pipe.dump"));
  EXPECT_TRUE(d.exact);
  std::string all;
  for (const std::string& m : d.messages) all += m + "|";
  // The bars on both sides make whole messages match, so "rhsh 192" cannot pass as part of a
  // longer number. Other messages may come before or after the four, but not between them.
  EXPECT_NE(all.find("|fhsh|rhsh 8000|fhsh|rhsh 192|"), std::string::npos) << all;
}

// The case name becomes part of the test name, so it must be unique and consist of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Sessions, PipeProtocol, testing::ValuesIn(session_cases),
                         [](const testing::TestParamInfo<SessionCase>& p) { return std::string(p.param.name); });

}  // namespace
