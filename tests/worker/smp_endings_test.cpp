// MirkolUCI with a real worker: both processes on one table, and every way a run can end
// leaves no process and no shared section behind. The test adopts orphans (a subreaper), so
// it can reap a worker whose engine was killed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "pipe_stream.h"
#include "process_driver.h"

namespace {

// Each read_line call gets this limit afresh, so until() may run longer in total while the engine
// keeps printing lines.
constexpr int WAIT_MS = 20000;
constexpr int REAP_MS = 4500;  // the worker ends 2 s after its engine; the engine waits 4 s at most

void pause_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// True once the process is gone; reaps it when it became our child.
bool gone_within(int pid, int ms) {
  // The bound is inclusive, so ms = 0 still makes one probe; 4500 makes up to 451.
  for (int waited = 0; waited <= ms; waited += 10) {
    // A zombie still answers kill(pid, 0) with success, so it must be reaped before the probe.
    // When pid is not our child, waitpid just fails and the probe alone decides.
    waitpid(pid, nullptr, WNOHANG);
    if (kill(pid, 0) != 0 && errno == ESRCH) return true;
    pause_ms(10);
  }
  return false;
}

class Smp : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    // Writing to an engine that has already ended then returns an error instead of killing the
    // test process.
    signal(SIGPIPE, SIG_IGN);
  }
  void TearDown() override {
    delete engine_;
    // worker_ stays -1 until a handle line is read, and kill(-1, SIGKILL) would hit every process
    // this user may signal.
    if (worker_ > 0 && !gone_within(worker_, 0)) {
      kill(worker_, SIGKILL);
      gone_within(worker_, 1000);
    }
  }
  // Starts the engine in a scratch directory and reads up to the line that begins with word.
  void start(const std::vector<std::string>& args, const std::string& input, const std::string& word) {
    engine_ = new Child(program_path("MirkolUCI"), args, dir_.path.string(), true);
    engine_->send(input);
    ASSERT_TRUE(until(word));
  }
  void start_uci() {
    // Without the book every "go" reaches both search processes.
    start({}, "uci\nsetoption name SMP Processes value 2\nsetoption name OwnBook value false\nisready\n", "readyok");
    ASSERT_GT(worker_, 0) << out_;
  }
  bool until(const std::string& word) {
    std::string line;
    while (engine_->read_line(line, WAIT_MS)) {
      out_ += line + "\n";
      const std::string handle = "info string Child Process Handle [";
      // The id is hexadecimal and stol stops at the closing bracket: "1a2b]" gives 6699. This
      // comes before the check for word, so a worker announced on the way to "readyok" is known
      // when until() returns.
      if (line.rfind(handle, 0) == 0) worker_ = int(std::stol(line.substr(handle.size()), nullptr, 16));
      if (line.rfind(word, 0) == 0) return true;
    }
    return false;
  }
  bool search_to_bestmove() {
    engine_->send("position startpos moves e2e4\ngo depth 3\n");
    return until("bestmove");
  }
  // The run ended as expected: the worker is gone, no section is left, the worker printed nothing.
  void expect_clean_end(const RunResult& r, int exit_code, int signal_number) {
    // Needs engine_pid_ from finish_after(). The wait comes first because the worker may outlive
    // the engine, and the sections are counted only after it.
    EXPECT_TRUE(gone_within(worker_, REAP_MS)) << "worker " << worker_ << " still runs";
    EXPECT_EQ(r.exit_code, exit_code) << r.out;
    EXPECT_EQ(r.signal, signal_number);
    EXPECT_TRUE(shm_names_of(engine_pid_).empty()) << "sections of " << engine_pid_ << " left";
    // Lines read by until() are in out_, the rest comes from finish(); a stray text could be in
    // either.
    std::string all = out_ + r.out;
    EXPECT_EQ(all.find("Feierabend"), std::string::npos);
    EXPECT_EQ(all.find("Bytes read"), std::string::npos);
  }
  RunResult finish_after(const std::function<void()>& ending) {
    // Saved before the ending, since the section names are looked up by this pid after the engine
    // is gone.
    engine_pid_ = engine_->pid();
    ending();
    return engine_->finish(WAIT_MS);
  }

  TempDir dir_;
  Child* engine_ = nullptr;
  int worker_ = -1, engine_pid_ = -1;
  std::string out_;
};

TEST_F(Smp, StartRemovesTheSectionsOfKilledEnginesOnly) {
  // The loop steps down to a pid that gives ESRCH; any other error, such as EPERM, means the
  // process exists.
  int dead = 4194000;
  while (kill(dead, 0) == 0 || errno != ESRCH) dead--;
  std::vector<std::string> names = {"MirkolHash" + std::to_string(dead), "MirkolSMPdiag" + std::to_string(dead),
                                    "MirkolHash" + std::to_string(getpid())};
  for (const std::string& n : names) std::ofstream("/dev/shm/" + n) << "x";
  start({}, "uci\nisready\n", "readyok");
  RunResult r = finish_after([&] { engine_->send("quit\n"); });
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_FALSE(std::filesystem::exists("/dev/shm/" + names[0]));
  EXPECT_FALSE(std::filesystem::exists("/dev/shm/" + names[1]));
  EXPECT_TRUE(std::filesystem::exists("/dev/shm/" + names[2])) << "a live process keeps its section";
  std::filesystem::remove("/dev/shm/" + names[2]);
}

TEST_F(Smp, BothProcessesMapTheSameSections) {
  start_uci();
  // An endless search keeps both processes alive and mapped while their maps are read.
  engine_->send("position startpos\ngo infinite\n");
  pause_ms(500);
  int pid = engine_->pid();
  for (const std::string& name : {"MirkolHash" + std::to_string(pid), "MirkolSMPdiag" + std::to_string(pid)}) {
    unsigned long own = mapped_inode(pid, name);
    // Without this check two missing mappings, 0 and 0, would count as equal.
    EXPECT_NE(own, 0u) << name;
    EXPECT_EQ(mapped_inode(worker_, name), own) << name;
  }
  engine_->send("stop\n");
  ASSERT_TRUE(until("bestmove"));
  RunResult r = finish_after([&] { engine_->send("quit\n"); });
  expect_clean_end(r, 0, 0);
}

TEST_F(Smp, Quit) {
  start_uci();
  ASSERT_TRUE(search_to_bestmove());
  RunResult r = finish_after([&] { engine_->send("quit\n"); });
  expect_clean_end(r, 0, 0);
}

TEST_F(Smp, EndOfInput) {
  start_uci();
  ASSERT_TRUE(search_to_bestmove());
  RunResult r = finish_after([&] { engine_->close_input(); });
  expect_clean_end(r, 255, 0);
}

TEST_F(Smp, TerminationSignalWhileSearching) {
  start_uci();
  ASSERT_TRUE(search_to_bestmove());
  engine_->send("go infinite\n");
  pause_ms(300);
  RunResult r = finish_after([&] { kill(engine_->pid(), SIGTERM); });
  expect_clean_end(r, -1, SIGTERM);
}

TEST_F(Smp, ConsoleInterruptReachesTheWholeGroup) {
  start({"-smp2", "-b", "aus"}, "hallo\n", "info string smp_processes 2");  // the mode line
  ASSERT_GT(worker_, 0);
  pause_ms(300);
  // A negative pid addresses the whole process group led by the engine.
  RunResult r = finish_after([&] { kill(-engine_->pid(), SIGINT); });
  expect_clean_end(r, -1, SIGINT);
}

TEST_F(Smp, EngineKilledWhileSearching) {
  start_uci();
  ASSERT_TRUE(search_to_bestmove());
  engine_->send("go infinite\n");
  pause_ms(300);
  // SIGKILL cannot be caught, so the engine runs no cleanup of its own and the sections must
  // vanish without it.
  RunResult r = finish_after([&] { kill(engine_->pid(), SIGKILL); });
  expect_clean_end(r, -1, SIGKILL);
}

TEST_F(Smp, EngineKilledWhileIdle) {
  start_uci();
  ASSERT_TRUE(search_to_bestmove());
  RunResult r = finish_after([&] { kill(engine_->pid(), SIGKILL); });
  expect_clean_end(r, -1, SIGKILL);
}

TEST_F(Smp, WorkerKilledThenTwoSearches) {
  start_uci();
  ASSERT_TRUE(search_to_bestmove());
  kill(worker_, SIGKILL);
  pause_ms(100);
  ASSERT_TRUE(search_to_bestmove());
  ASSERT_TRUE(search_to_bestmove());
  // While the engine lives, its dead child stays a zombie until the engine reaps it, so this
  // single probe passes only after that.
  EXPECT_TRUE(gone_within(worker_, 0));
  RunResult r = finish_after([&] { engine_->send("quit\n"); });
  expect_clean_end(r, 0, 0);
  std::string all = out_ + r.out;
  size_t first = all.find("Write into Pipe");
  EXPECT_NE(first, std::string::npos) << all;
  // Searching from first + 1 skips the match already found. If there was none, npos + 1 wraps to 0
  // and only the check above fails.
  EXPECT_EQ(all.find("Write into Pipe", first + 1), std::string::npos) << "the error comes once";
  EXPECT_NE(all.find("info string smp_processes 1"), std::string::npos);
}

}  // namespace
