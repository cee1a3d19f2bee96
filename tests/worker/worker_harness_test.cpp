// parsearch driven by the test as its parent: the test creates both shared sections, starts
// the worker on a pipe and writes the engine's messages itself.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/game_record.h"
#include "base/move_text.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "engine_test_support.h"
#include "pipe_stream.h"
#include "process_driver.h"
#include "search/diag_section.h"
#include "search/hash_table.h"
#include "system/child_process.h"
#include "system/pipe.h"

namespace {

constexpr int HASH_KB = 5120;
constexpr int END_MS = 4000;  // the worker waits 2 s after its last message

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Waits up to ms for the child to end; its wait status, or -1 while it runs.
int wait_status(int pid, int ms) {
  // A status is handed out once, because waitpid reaps the child; asking again for the same pid
  // gives -1 as if it still ran. With ms = 0 it looks once.
  for (int waited = 0; waited <= ms; waited += 10) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return status;
    pause_ms(10);
  }
  return -1;
}

// The test process takes the engine's place: it uses the engine's own globals and functions to
// create the sections, and a real worker attaches to them. The usual course is start, send a
// preamble and messages, ends_cleanly, then a look into the worker's log.
class WorkerHarness : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    engine_init();
    signal(SIGPIPE, SIG_IGN);
  }
  void SetUp() override {
    smp_index = 0;
    smp_processes = 1;
    // Set before the sections are created; preamble sends the same number, which leads the worker
    // to them.
    ParentPid = int(getpid());
    HashConfig(HASH_KB);
    ASSERT_GT(hash_entries(), 0u);
    analysis_number = 0;
    // Stop word and search count both start at 0, so that the first "anal" of a test counts as not
    // yet stopped.
    write_stop_word(0);
    map_diag_section(DIAG_PROCESSES);
    copy_program_file("kbk.bit", dir_.path.string());
    copy_program_file("kbkb.bit", dir_.path.string());
    // Turns on the worker's log, which most of the checks here read.
    dir_.write("mirkol.rc", "logfile=true\n");
  }
  void TearDown() override {
    // A worker that a failed test left running is killed before the pipe and the sections it uses
    // go away.
    if (pid_ > 0 && wait_status(pid_, 0) == -1) kill_child(pid_);
    close_pipe(pipe_);
    unmap_diag_section();
    free_hashtabs();
  }
  void start() {
    int read_end = -1;
    pipe_ = create_pipe(&read_end);
    ASSERT_GE(pipe_, 0);
    std::string path = program_path("parsearch");
    // The worker gets its process index, 1, and the descriptor it reads from, 3, as text. They are
    // arrays because argv takes pointers to writable characters.
    char index[] = "1", fd[] = "3";
    char* argv[] = {path.data(), index, fd, nullptr};
    pid_ = start_child(path.c_str(), argv, read_end);
    // Only the worker may hold the read end; with a copy open here, writes to a dead worker would
    // fill the pipe and block instead of failing.
    close_pipe(read_end);
    ASSERT_GT(pid_, 0);
  }
  // Every valid stream begins with these two messages. The game number also picks the log's name:
  // game 2 writes parsearch2.log.
  std::string preamble(int game = 1) { return pipe_dir(dir_.path.string() + "/") + pipe_init(ParentPid, HASH_KB, 0, game); }
  void send(const std::string& bytes) { write_pipe(pipe_, bytes.data(), int(bytes.size())); }
  // One byte per write, so that the worker's reads come back short.
  void send_slowly(const std::string& bytes) {
    for (char c : bytes) {
      write_pipe(pipe_, &c, 1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
  std::string log(int game = 1) { return dir_.read("parsearch" + std::to_string(game) + ".log"); }
  // The log without the lines that name addresses, which differ from run to run.
  std::string stable_log(int game) {
    std::istringstream in(log(game));
    std::string line, out;
    while (std::getline(in, line))
      if (line.find("0x") == std::string::npos) out += line + "\n";
    return out;
  }
  bool ends_cleanly(int ms = END_MS) {
    int status = wait_status(pid_, ms);
    // The child has been reaped, so the pid may already belong to another process; -1 keeps
    // TearDown from killing it.
    pid_ = -1;
    return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  // Record 1 belongs to the worker, as its process index says, and word 0 of a record is the node
  // count.
  int32_t worker_nodes() { return diag_word(&diag_view[1], 0); }
  bool wait_for_nodes(int ms) {
    for (int waited = 0; waited < ms; waited += 20) {
      if (worker_nodes() > 0) return true;
      pause_ms(20);
    }
    return false;
  }

  TempDir dir_;
  int pipe_ = -1, pid_ = -1;
};

// Visits every kind of message except "anal", with an unknown word in the middle. Without a search
// the log depends on the bytes alone, so two runs can be compared.
std::string a_game_without_a_search() {
  return pipe_word("strt") + pipe_text("move", "e2e4") + pipe_text("move", "e7e5") + pipe_int("dpth", 5) +
         pipe_int("pbfq", 3) + pipe_int("shpv", 0) + pipe_int("altb", 0) + pipe_int("albb", 0) + pipe_int("fzgn", 2) +
         pipe_word("undo") + pipe_word("xy\001z") + pipe_text("fenp", "8/4P3/8/8/8/8/k7/7K w - - 0 1") +
         pipe_text("move", "e7e8Q") + pipe_word("ihsh") + pipe_word("quit");
}

TEST_F(WorkerHarness, ByteWiseStreamLogsAsOneWrittenAtOnce) {
  start();
  send(preamble(1) + a_game_without_a_search());
  ASSERT_TRUE(ends_cleanly());
  start();
  // Another game number gives the second run its own log file.
  send_slowly(preamble(2) + a_game_without_a_search());
  ASSERT_TRUE(ends_cleanly());
  std::string whole = stable_log(1);
  // These two lines show that the log has real content, so the comparison below cannot succeed on
  // two empty logs. The byte 1 in the unknown word is logged as a dot.
  EXPECT_NE(whole.find("unbekannter Text: <xy.z>"), std::string::npos) << whole;
  EXPECT_NE(whole.find("Gegner's Zug 1 ist e7-e8Q"), std::string::npos) << whole;
  EXPECT_EQ(stable_log(2), whole);
}

TEST_F(WorkerHarness, SearchFillsTheSharedTableUntilTheStopWord) {
  start();
  send(preamble() + pipe_word("strt") + pipe_int("anal", 1));
  ASSERT_TRUE(wait_for_nodes(10000));
  pause_ms(500);
  int32_t before = worker_nodes();
  // Ends as soon as the count moves, and allows 5 s for it because the worker updates its record
  // only from time to time.
  for (int waited = 0; waited < 5000 && worker_nodes() == before; waited += 20) pause_ms(20);
  EXPECT_GT(worker_nodes(), before) << "the worker's record stands still while it searches";
  // Every reply the worker stored for a position after White's first move is a legal move there.
  set_initial_position();
  gen_game_moves();
  // The move list is filled from index 1 up to, but not including, zugliste_len. It is copied
  // because the loop below generates other moves into the same list.
  std::vector<MOVE> first(zugliste + 1, zugliste + zugliste_len);
  int found = 0;
  for (MOVE m : first) {
    // Each pass starts from the initial position again, since update_board changes the board for
    // good.
    set_initial_position();
    init_db();
    update_board(m);
    init_db();
    int mv = 0, v = 0, f = 0;
    // A position without an entry is no error; the check after the loop asks for at least one hit
    // in all.
    if (!get_hash_move(&mv, &v, &f)) continue;
    found++;
    MOVE reply = MOVE(mv);
    gen_game_moves();
    bool legal = false;
    // The generated list may hold moves marked MV_BAD, and these do not count as legal.
    for (int i = 1; i < zugliste_len; i++) legal |= !(zugliste[i] & MV_BAD) && same_move(&zugliste[i], &reply);
    EXPECT_TRUE(legal) << move_str(m) << " " << move_str(reply);
  }
  EXPECT_GT(found, 0);
  // The test sent its "anal" by hand, so it must count that search itself before stop_analysis can
  // name it.
  analysis_number = 1;
  stop_analysis();
  for (int waited = 0; waited < 10000 && log().find("search_ply_zero") == std::string::npos; waited += 20) pause_ms(20);
  ASSERT_NE(log().find("Interrupted!"), std::string::npos) << "the stop word did not end the search";
  // After the stop the count must stand still for 400 ms; otherwise the worker would still be
  // searching.
  int32_t stopped = worker_nodes();
  pause_ms(400);
  EXPECT_EQ(worker_nodes(), stopped);
  send(pipe_word("quit"));
  ASSERT_TRUE(ends_cleanly());
}

TEST_F(WorkerHarness, AttachingLeavesTheEnginesEntriesAndRecord) {
  // Marks planted before the worker starts. A worker that cleared the table or the engine's record
  // on attaching would wipe them out.
  hash_lite[7].move = 0x12345678;
  diag_view[0].iteration = 17;
  start();
  send(preamble() + pipe_word("quit"));
  ASSERT_TRUE(ends_cleanly());
  EXPECT_NE(log().find("CreateFileMapping already exists,ok"), std::string::npos) << log();
  EXPECT_EQ(hash_lite[7].move, 0x12345678u);
  // Word 2 of a record is its iteration.
  EXPECT_EQ(diag_word(&diag_view[0], 2), 17);
}

TEST_F(WorkerHarness, NodeWordsSaturateAndSumsKeepTheOwnCount) {
  long saved = nodes;
  // Above INT32_MAX (2147483647), so the record's 32-bit word is held at that limit.
  // all_search_nodes takes the own count from nodes itself and gets 3000000000 + 5, while
  // sum_diag_nodes adds the records and gets 2147483647 + 5.
  nodes = 3000000000L;
  smp_processes = 2;
  write_diag_record(0);
  diag_view[1].nodes = 5;
  EXPECT_EQ(diag_word(&diag_view[0], 0), INT32_MAX);
  EXPECT_EQ(all_search_nodes(), 3000000005LL);
  EXPECT_EQ(sum_diag_nodes(2), int64_t(INT32_MAX) + 5);
  // With one process the other record no longer counts, although its 5 is still there.
  smp_processes = 1;
  EXPECT_EQ(all_search_nodes(), 3000000000LL);
  nodes = saved;
}

TEST_F(WorkerHarness, SearchStoppedBeforeItsAnalIsReadNeverRuns) {
  // The word already names search 1 when the worker starts, so the order of stop and "anal" does
  // not depend on timing.
  write_stop_word(1);
  start();
  send(preamble() + pipe_word("strt") + pipe_int("anal", 1) + pipe_word("quit"));
  ASSERT_TRUE(ends_cleanly());
  EXPECT_NE(log().find("anal 1: already stopped"), std::string::npos) << log();
}

// The "Gegner's Zug" lines of the log: the moves the worker played rather than reused.
std::vector<std::string> played_moves(const std::string& log) {
  std::vector<std::string> out;
  std::istringstream in(log);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("Gegner's Zug", 0) == 0) out.push_back(line.substr(0, line.find_last_not_of(' ') + 1));
  return out;
}

TEST_F(WorkerHarness, ResyncReplaysFromTheLastKnownPlyAndANewStartReplaysAll) {
  start();
  std::string first = pipe_word("strt") + pipe_text("move", "e2e4") + pipe_text("move", "e7e5") + pipe_text("move", "g1f3");
  // Sends the first three moves again plus one. The worker keeps e2e4 and e7e5, and plays g1f3
  // anew before b8c6.
  std::string longer = first + pipe_text("move", "b8c6");
  // The start squares again, but without castling rights: another game.
  std::string other = pipe_text("fenp", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1") +
                      pipe_text("move", "e2e4") + pipe_text("move", "e7e5");
  send(preamble() + first + longer + other + pipe_word("quit"));
  ASSERT_TRUE(ends_cleanly());
  std::vector<std::string> expected = {
      "Gegner's Zug 1 ist e2-e4", "Gegner's Zug 1 ist e7-e5", "Gegner's Zug 2 ist g1-f3",  // first sync
      "Gegner's Zug 2 ist g1-f3", "Gegner's Zug 2 ist b8-c6",                              // from the last known ply
      "Gegner's Zug 1 ist e2-e4", "Gegner's Zug 1 ist e7-e5",                              // a new start
  };
  EXPECT_EQ(played_moves(log()), expected);
}

// One faulty stream and how the worker must take it: log it and go on, or end by itself with exit
// code 0.
struct BadStream {
  const char* name;
  std::string bytes;     // after the directory and "init"
  bool with_init;        // false: right after the directory
  const char* log_text;  // a line the worker logs, null: none to look for
  bool ends;             // the worker ends by itself (else it goes on and "quit" ends it)
  bool stop_first;       // the stop word is set before the stream
};

void PrintTo(const BadStream& c, std::ostream* out) { *out << c.name; }

// Four plies bring both knights home again, so a legal game of any length can be built; 801 plies
// are 200 rounds and one more g1f3.
std::string knight_dance(int plies) {
  static const char* const moves[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
  std::string s = pipe_word("strt");
  for (int i = 0; i < plies; i++) s += pipe_text("move", moves[i % 4]);
  return s;
}

// Lengths include the NUL: in "text_without_its_end" length 4 covers just "e2e4", so its last byte
// is '4' instead of 0. The cases with length 0, 9 and 300 are refused for the number alone.
// "settings_are_clamped" asks for 99 variations and expects 8, with the stop word set beforehand
// so that no search starts.
const BadStream bad_streams[] = {
    {"unknown_word_is_skipped", pipe_word("abcd"), true, "unbekannter Text: <abcd>", false, false},
    {"unprintable_word_shows_dots", pipe_word(std::string("\001\002\n\177", 4)), true, "unbekannter Text: <....>",
     false, false},
    {"move_of_length_zero", pipe_int("move", 0), true, "move: length 0 out of 1..8", true, false},
    {"move_longer_than_a_move", pipe_int("move", 9) + "e2e4e2e4" + std::string(1, '\0'), true,
     "move: length 9 out of 1..8", true, false},
    {"fen_longer_than_a_fen", pipe_int("fenp", 300), true, "fenp: length 300 out of 1..256", true, false},
    {"text_without_its_end", pipe_int("move", 4) + "e2e4", true, "move: text without its end", true, false},
    {"word_before_init", pipe_word("strt"), false, nullptr, true, false},
    {"bad_fen_then_anal_idles", pipe_text("fenp", "nonsense") + pipe_int("anal", 1), true,
     "anal 1: no game or no table, idle", false, false},
    {"illegal_move_then_anal_idles", pipe_word("strt") + pipe_text("move", "e2e5") + pipe_int("anal", 1), true,
     "move <e2e5> is not legal", false, false},
    {"move_text_that_is_no_move", pipe_word("strt") + pipe_text("move", "z9"), true, "move <z9> is no move", false,
     false},
    {"move_past_the_last_ply", knight_dance(801), true, "lies past the last ply of the record", false, false},
    {"zero_hash_size", pipe_int("rhsh", 0), true, "rhsh: 0 KB refused", false, false},
    {"known_plies_past_the_record", pipe_word("strt") + pipe_text("move", "e2e4") + pipe_int("fzgn", 5), true,
     "fritz_zugnr: 5 refused", false, false},
    {"settings_are_clamped", pipe_word("strt") + pipe_int("dpth", 99) + pipe_int("pbfq", 0) + pipe_int("anal", 99),
     true, "kvarmode ist 8", false, true},
    {"stream_ends_inside_a_number", "dpth\001\002", true, nullptr, true, false},
    {"directory_longer_than_a_path", "", false, nullptr, true, false},
};

// WithParamInterface adds only the parameter; TestWithParam would bring in testing::Test a second
// time beside the harness.
class WorkerBadStream : public WorkerHarness, public testing::WithParamInterface<BadStream> {};

TEST_P(WorkerBadStream, LogsAndEndsOrGoesOnWithoutACrash) {
  const BadStream& c = GetParam();
  if (c.stop_first) write_stop_word(1000);
  start();
  // The long directory replaces the whole head: its length of 5000 is sent with 5000 letters and
  // no NUL.
  std::string head = std::string(c.name) == "directory_longer_than_a_path" ? pipe_raw_int(5000) + std::string(5000, 'x')
                     : c.with_init                                         ? preamble()
                                                                           : pipe_dir(dir_.path.string() + "/");
  send(head + c.bytes);
  if (std::string(c.name) == "stream_ends_inside_a_number") {
    // Closing the only write end lets the worker meet the end of the stream with two of a number's
    // four bytes read. The -1 keeps TearDown from closing the descriptor again.
    close_pipe(pipe_);
    pipe_ = -1;
  }
  if (!c.ends) {
    pause_ms(300);
    // -1 means that the worker still runs 300 ms after the faulty message; only then does "quit"
    // end it.
    EXPECT_EQ(wait_status(pid_, 0), -1) << "the worker ended";
    send(pipe_word("quit"));
  }
  ASSERT_TRUE(ends_cleanly());
  if (c.log_text) {
    EXPECT_NE(log().find(c.log_text), std::string::npos) << log();
  }
}

INSTANTIATE_TEST_SUITE_P(Streams, WorkerBadStream, testing::ValuesIn(bad_streams),
                         [](const testing::TestParamInfo<BadStream>& p) { return std::string(p.param.name); });

}  // namespace

namespace {

// These cases need no sections and no pipe: the worker is run with wrong arguments and must give
// up at once.
struct WorkerArgs {
  const char* name;
  std::vector<std::string> args;
  const char* out;  // a line the worker prints
};

void PrintTo(const WorkerArgs& c, std::ostream* out) { *out << c.name; }

// "3x" checks that a number with trailing characters is refused as a whole, 77 a descriptor that
// nobody opened, and index 0 the place kept for the engine.
const WorkerArgs worker_args[] = {
    {"no_arguments", {}, "Error: argc is 1\n"},
    {"pipe_that_is_no_number", {"1", "3x"}, "Error reading pipe\n"},
    {"pipe_that_is_not_open", {"1", "77"}, "Error reading pipe\n"},
    {"process_index_of_the_engine", {"0", "3"}, "Error: process index <0>\n"},
};

class WorkerArguments : public testing::TestWithParam<WorkerArgs> {};

TEST_P(WorkerArguments, AreRefusedWithTheirMessage) {
  const WorkerArgs& c = GetParam();
  RunResult r = run_program(program_path("parsearch"), c.args, "");
  // A refusal also exits with 0, so only the printed message tells it from a normal end.
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find(c.out), std::string::npos) << r.out;
}

INSTANTIATE_TEST_SUITE_P(Arguments, WorkerArguments, testing::ValuesIn(worker_args),
                         [](const testing::TestParamInfo<WorkerArgs>& p) { return std::string(p.param.name); });

}  // namespace
