/*
 * Starts a program with its standard input and output on pipes and collects its output and exit
 * status under a deadline. A Child forks and executes in its constructor; send and read_line then
 * talk to it, and finish drains the output and reaps the process. Lines and the final output share
 * one buffer, so text read but not yet returned passes from read_line to finish. run_program
 * strings these steps together for a single run, and TempDir gives tests a scratch directory.
 */
#include "process_driver.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

std::string program_path(const std::string& name) { return std::string(MIRKOL_BIN_DIR) + "/" + name; }

std::string program_copy(const std::filesystem::path& dir, const std::string& name) {
  std::filesystem::create_directories(dir);
  for (const std::string& file : {name, std::string("kbk.bit"), std::string("kbkb.bit")})
    std::filesystem::copy_file(program_path(file), dir / file, std::filesystem::copy_options::overwrite_existing);
  return (dir / name).string();
}

Child::Child(const std::string& path, const std::vector<std::string>& args, const std::string& dir, bool own_group) {
  int in[2], out[2];
  // Without pipes nothing is started and the descriptors stay -1, which send and close_input take
  // as closed.
  if (pipe(in) != 0 || pipe(out) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    if (own_group) setpgid(0, 0);
    dup2(in[0], 0);
    dup2(out[1], 1);
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 2);
    // The originals must go after dup2: a program still holding the write end of its own input
    // would never see that input end.
    close(in[0]), close(in[1]), close(out[0]), close(out[1]);
    // Changes directory only in the child, so the test's own stays put; a relative path is
    // therefore looked up from dir.
    if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(path.c_str(), argv.data());
    // Reached only when execv fails, and seen by the test as exit code 127. _exit skips the stdio
    // buffers and exit handlers copied from the test.
    _exit(127);
  }
  close(in[0]);
  // While the test held this write end, reading out_ would never reach the end of the output.
  close(out[1]);
  in_ = in[1];
  out_ = out[0];
  // Writing to a program that has ended then returns an error, which ends the loop in send,
  // instead of killing the test. The setting holds for the whole test process.
  signal(SIGPIPE, SIG_IGN);
}

Child::~Child() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  close_input();
  if (out_ >= 0) close(out_);
}

void Child::send(const std::string& text) {
  size_t done = 0;
  while (in_ >= 0 && done < text.size()) {
    // A pipe may take only part of the text, so the loop goes on from what was accepted.
    ssize_t n = write(in_, text.data() + done, text.size() - done);
    if (n <= 0) break;
    done += size_t(n);
  }
}

void Child::close_input() {
  if (in_ >= 0) close(in_);
  // Makes a second call harmless, as when the destructor follows run_program.
  in_ = -1;
}

bool Child::wait_for_handler(int sig, int timeout_ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  while (std::chrono::steady_clock::now() < until) {
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line)) {
      // Caught by a handler, or blocked in the main thread for a thread that waits for it.
      if (line.rfind("SigCgt:", 0) == 0 || line.rfind("SigBlk:", 0) == 0) {
        // The mask is hexadecimal with signal n at bit n - 1, so SIGINT (2) is the bit 0x2.
        unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
        if (mask & (1ull << (sig - 1))) return true;
      }
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

bool Child::read_line(std::string& line, int timeout_ms) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  for (;;) {
    // Looks in the buffer before the clock, so a line already read is returned even with a timeout
    // of 0. An unfinished line stays there when the call returns false.
    size_t nl = pending_.find('\n');
    if (nl != std::string::npos) {
      line = pending_.substr(0, nl);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      pending_.erase(0, nl + 1);
      return true;
    }
    // Recomputed each round, so the timeout limits the whole call and not each read.
    int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
    if (left <= 0) return false;
    struct pollfd p = {out_, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) return false;
    char buf[4096];
    ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) return false;
    pending_.append(buf, size_t(n));
  }
}

RunResult Child::finish(int timeout_ms) {
  RunResult r;
  r.out = pending_;
  pending_.clear();
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  char buf[4096];
  for (;;) {
    int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count());
    if (left <= 0) break;
    struct pollfd p = {out_, POLLIN, 0};
    if (poll(&p, 1, left) <= 0) break;
    ssize_t n = read(out_, buf, sizeof buf);
    if (n <= 0) break;
    r.out.append(buf, size_t(n));
  }
  int status = 0;
  // Closing its output does not mean the program has exited. The wait shares the deadline: output
  // that ends after 3 of 10 seconds leaves 7 for the exit.
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() >= until) {
      kill(pid_, SIGKILL);
      waitpid(pid_, &status, 0);
      r.out += "<timeout>";
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // The process is reaped and its number may be reused, so the destructor must not signal it.
  pid_ = -1;
  if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) r.signal = WTERMSIG(status);
  return r;
}

RunResult run_program(const std::string& path, const std::vector<std::string>& args, const std::string& input,
                      const std::string& dir, int timeout_ms) {
  Child c(path, args, dir);
  c.send(input);
  c.close_input();
  return c.finish(timeout_ms);
}

TempDir::TempDir() {
  // A writable array, because mkdtemp replaces the X's in place.
  char tmpl[] = "/tmp/mirkol-test-XXXXXX";
  const char* made = mkdtemp(tmpl);
  path = made ? made : "/tmp";
}

TempDir::~TempDir() {
  // Spares /tmp itself, which is the path when mkdtemp failed.
  if (path != "/tmp") std::filesystem::remove_all(path);
}

void TempDir::touch(const std::string& name) const { std::ofstream(path / name) << "x"; }

// The temporary stream closes at the end of the statement, so the text is in the file before the
// next one runs.
void TempDir::write(const std::string& name, const std::string& text) const { std::ofstream(path / name) << text; }

// A missing file reads as an empty string, like an empty one; has tells them apart.
std::string TempDir::read(const std::string& name) const {
  std::ifstream f(path / name);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

bool TempDir::has(const std::string& name) const { return std::filesystem::exists(path / name); }
