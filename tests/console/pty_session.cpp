/*
 * Runs a program on a pseudo-terminal by forking twice: the first child becomes session leader,
 * and its child becomes the program. The leader sends the program's id and later its wait status
 * through a pipe. Meanwhile a reader thread takes bytes from the master end, adds them to the
 * output text and the screen model under one lock, and wakes the waiting methods. finish() reaps
 * the leader, fetches the status, and only then stops the reader and collects the remaining
 * output. The destructor kills a program that was not finished and closes the descriptors last.
 */
#include "pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The '=' must follow the name directly, so LANG matches "LANG=C" but not "LANGUAGE=de".
bool name_is(const std::string& entry, const std::string& name) {
  return entry == name || entry.rfind(name + "=", 0) == 0;
}

// The program's environment: ours, without the locale and terminal variables, then the
// defaults, then the caller's entries.
std::vector<std::string> program_environment(const std::vector<std::string>& extra) {
  std::vector<std::string> env;
  const char* reset[] = {"TERM", "LANG", "LC_ALL", "LC_CTYPE", "NODE", "PROZESSOR", "COLUMNS", "LINES"};
  for (char** e = environ; *e; e++) {
    std::string entry = *e;
    bool drop = false;
    for (const char* r : reset) drop = drop || name_is(entry, r);
    if (!drop) env.push_back(entry);
  }
  std::vector<std::string> wanted = {"TERM=xterm", "LANG=C", "NODE=ptynode", "PROZESSOR=PtyCPU"};
  for (const std::string& e : extra) wanted.push_back(e);
  for (const std::string& w : wanted) {
    std::string name = w.substr(0, w.find('='));
    // Earlier entries of the same name go first, so the last one wins: "LANG=C.UTF-8" from the
    // caller replaces the default "LANG=C". An entry without '=', such as "EGDB", is erased and
    // not added again.
    for (auto it = env.begin(); it != env.end();) it = name_is(*it, name) ? env.erase(it) : it + 1;
    if (w.find('=') != std::string::npos) env.push_back(w);
  }
  return env;
}

// The state letter stands two places after the last ')', since the program name in parentheses may
// itself hold blanks or parentheses. In "12 (x) y) T 1" that gives 'T'. An unreadable entry gives
// '?'.
char process_state(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  size_t paren = all.rfind(')');
  return paren != std::string::npos && paren + 2 < all.size() ? all[paren + 2] : '?';
}

}  // namespace

PtySession::PtySession(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
                       const std::vector<std::string>& env) {
  struct winsize size = {};
  size.ws_row = ScreenModel::ROWS;
  size.ws_col = ScreenModel::COLUMNS;
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
  // The program gets the terminal through descriptors 0 and 1 alone; copies made by dup2 do not
  // inherit the close-on-exec flag.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  fcntl(slave_, F_SETFD, FD_CLOEXEC);
  tcgetattr(slave_, &first_modes_);

  std::vector<std::string> env_strings = program_environment(env);
  // These arrays point into the strings, so each string vector must be complete before its
  // pointers are taken and must live until execve.
  std::vector<char*> envp, argv;
  for (std::string& e : env_strings) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> arg_strings = {program};
  for (const std::string& a : args) arg_strings.push_back(a);
  for (std::string& a : arg_strings) argv.push_back(a.data());
  argv.push_back(nullptr);

  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) return;
  leader_pid_ = fork();
  if (leader_pid_ == 0) {
    // The session leader: it owns the terminal and hands the foreground to the program.
    setsid();
    // Only a session leader can take a controlling terminal, so setsid() has to come first.
    ioctl(slave_, TIOCSCTTY, 0);
    // Holds the program back until its group is in the foreground; reading the terminal from the
    // background would stop it with SIGTTIN.
    int go[2];
    if (pipe2(go, O_CLOEXEC) != 0) _exit(126);
    pid_t child = fork();
    if (child == 0) {
      setpgid(0, 0);
      char x;
      while (read(go[0], &x, 1) < 0 && errno == EINTR) {
      }
      dup2(slave_, 0);
      dup2(slave_, 1);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
      execve(argv[0], argv.data(), envp.data());
      _exit(127);
    }
    // Parent and child both set the group, so it exists whichever runs first, and tcsetpgrp needs
    // it.
    setpgid(child, child);
    tcsetpgrp(slave_, child);
    ssize_t w = write(report[1], &child, sizeof child);
    w = write(go[1], "x", 1);
    (void)w;
    int status = 0;
    // Without WUNTRACED a stopped program does not end this wait, so job control can be tested.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    w = write(report[1], &status, sizeof status);
    _exit(0);
  }
  // With our copy of the write end closed, the read below returns 0 instead of blocking if the
  // leader dies before reporting.
  close(report[1]);
  report_ = report[0];
  int child = -1;
  if (read(report_, &child, sizeof child) == sizeof child) program_pid_ = child;
  reader_ = std::thread(&PtySession::read_loop, this);
}

PtySession::~PtySession() {
  if (!finished_) {
    if (program_pid_ > 0) kill(program_pid_, SIGKILL);
    finish(2000);
  }
  drain();
  for (int fd : {master_, slave_, report_})
    if (fd >= 0) close(fd);
}

void PtySession::drain() {
  {
    // The lock must be released before the join, because the reader takes it to see the flag.
    std::lock_guard<std::mutex> guard(lock_);
    stop_reading_ = true;
  }
  if (reader_.joinable()) reader_.join();
  char buf[4096];
  for (;;) {
    // The slave end stays open here, so no end of file is certain to come; the zero timeout takes
    // what is waiting and leaves.
    struct pollfd p = {master_, POLLIN, 0};
    if (master_ < 0 || poll(&p, 1, 0) <= 0 || !(p.revents & POLLIN)) return;
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return;
    std::lock_guard<std::mutex> guard(lock_);
    output_.append(buf, size_t(n));
    screen_.feed(std::string(buf, size_t(n)));
  }
}

void PtySession::read_loop() {
  char buf[4096];
  for (;;) {
    {
      std::lock_guard<std::mutex> guard(lock_);
      if (stop_reading_) return;
    }
    struct pollfd p = {master_, POLLIN, 0};
    // The 20 ms limit lets the loop notice stop_reading_ even when the terminal is silent.
    if (poll(&p, 1, 20) <= 0) continue;
    ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) {
      if (n < 0 && errno != EINTR && errno != EAGAIN) std::this_thread::sleep_for(std::chrono::milliseconds(10));
      continue;
    }
    std::lock_guard<std::mutex> guard(lock_);
    output_.append(buf, size_t(n));
    screen_.feed(std::string(buf, size_t(n)));
    changed_.notify_all();
  }
}

void PtySession::type(const std::string& keys) {
  size_t done = 0;
  while (done < keys.size()) {
    ssize_t n = write(master_, keys.data() + done, keys.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += size_t(n);
  }
}

void PtySession::write_screen(const std::string& bytes) {
  if (write(slave_, bytes.data(), bytes.size()) < 0) return;
}

void PtySession::set_rows(int rows) {
  struct winsize size = {};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = ScreenModel::COLUMNS;
  // A changed size makes the kernel send SIGWINCH to the foreground group.
  ioctl(master_, TIOCSWINSZ, &size);
}

bool PtySession::wait_screen(const std::function<bool(const ScreenModel&)>& test, int timeout_ms) {
  std::unique_lock<std::mutex> guard(lock_);
  // The test runs with the lock held, so it must use its argument; calling screen() or output()
  // there would deadlock. It is tried before the first wait, so a condition already met returns at
  // once.
  return changed_.wait_for(guard, std::chrono::milliseconds(timeout_ms), [&] { return test(screen_); });
}

bool PtySession::wait_text(int column, int row, const std::string& text, int timeout_ms) {
  return wait_screen([&](const ScreenModel& s) { return s.text(column, row, 200).rfind(text, 0) == 0; }, timeout_ms);
}

bool PtySession::wait_output(const std::string& text, int timeout_ms, size_t from) {
  std::unique_lock<std::mutex> guard(lock_);
  return changed_.wait_for(guard, std::chrono::milliseconds(timeout_ms),
                           [&] { return output_.find(text, from) != std::string::npos; });
}

std::string PtySession::output() const {
  std::lock_guard<std::mutex> guard(lock_);
  return output_;
}

ScreenModel PtySession::screen() const {
  std::lock_guard<std::mutex> guard(lock_);
  return screen_;
}

struct termios PtySession::modes() const {
  struct termios t = {};
  tcgetattr(slave_, &t);
  return t;
}

bool PtySession::wait_key_mode(bool on, int timeout_ms) {
  auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
  do {
    // Key mode counts as on when ICANON is clear, that is, when input arrives without waiting for
    // a whole line.
    if (((modes().c_lflag & ICANON) == 0) == on) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (Clock::now() < until);
  return false;
}

bool PtySession::wait_stopped(bool stopped, int timeout_ms) {
  auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
  do {
    // Any state other than 'T' counts as not stopped, including the '?' of a process that is gone.
    if ((process_state(program_pid_) == 'T') == stopped) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  } while (Clock::now() < until);
  return false;
}

PtyEnd PtySession::finish(int timeout_ms) {
  // Later calls return the stored result, since the leader can be reaped only once.
  if (finished_) return end_;
  auto until = Clock::now() + std::chrono::milliseconds(timeout_ms);
  int status = 0;
  while (waitpid(leader_pid_, &status, WNOHANG) == 0) {
    if (Clock::now() >= until) {
      // After a timeout the leader may die before it writes the status; the result then keeps exit
      // code -1 and signal 0.
      kill(program_pid_, SIGKILL);
      kill(leader_pid_, SIGKILL);
      waitpid(leader_pid_, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  int program_status = 0;
  struct pollfd p = {report_, POLLIN, 0};
  // The leader is gone by now, so its status is either in the pipe already or will not come, and
  // no waiting is needed.
  if (poll(&p, 1, 0) > 0 && read(report_, &program_status, sizeof program_status) == sizeof program_status) {
    if (WIFEXITED(program_status)) end_.exit_code = WEXITSTATUS(program_status);
    else if (WIFSIGNALED(program_status)) end_.signal = WTERMSIG(program_status);
  }
  finished_ = true;
  drain();
  return end_;
}

bool same_modes(const struct termios& a, const struct termios& b) {
  // Line speeds and the other control characters are not compared.
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag &&
         a.c_cc[VMIN] == b.c_cc[VMIN] && a.c_cc[VTIME] == b.c_cc[VTIME] && a.c_cc[VERASE] == b.c_cc[VERASE];
}
