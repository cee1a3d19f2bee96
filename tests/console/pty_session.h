// A program of the build on a pseudo-terminal of 80 x 25, started as a shell starts a job: its
// own session leader in between, the program in its own process group in the foreground. The
// terminal's output is read all the time (a full terminal would block the program) and decoded
// by a screen model; the terminal end stays open, so its modes can be read after the end.
#pragma once

#include <termios.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "screen_model.h"

struct PtyEnd {
  int exit_code = -1;  // exit status, or -1 after a signal
  int signal = 0;
};

class PtySession {
 public:
  // env: "NAME=VALUE" entries set for the program (TERM, LANG, NODE and PROZESSOR have
  // defaults: xterm, C, ptynode, PtyCPU); "NAME" alone unsets the variable.
  PtySession(const std::string& program, const std::vector<std::string>& args, const std::string& dir,
             const std::vector<std::string>& env = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Types the bytes on the keyboard.
  void type(const std::string& keys);
  // Writes bytes to the screen as another program on the terminal would.
  void write_screen(const std::string& bytes);
  // Gives the terminal fewer rows (the screen model keeps its 25; the rows below stay unused).
  void set_rows(int rows);
  // Waits until the screen satisfies the test; false at the timeout.
  bool wait_screen(const std::function<bool(const ScreenModel&)>& test, int timeout_ms);
  // Waits until the text appears on row at column.
  bool wait_text(int column, int row, const std::string& text, int timeout_ms);
  // Waits until the output holds the text after byte offset from.
  bool wait_output(const std::string& text, int timeout_ms, size_t from = 0);
  std::string output() const;
  ScreenModel screen() const;
  // The terminal's modes now, and as they were at the start.
  struct termios modes() const;
  const struct termios& first_modes() const { return first_modes_; }
  // Waits until key mode is on (true) or off (false).
  bool wait_key_mode(bool on, int timeout_ms);
  // Waits until the program is stopped (job control) or running again.
  bool wait_stopped(bool stopped, int timeout_ms);
  int pid() const { return program_pid_; }
  // Waits for the end of the program.
  PtyEnd finish(int timeout_ms);

 private:
  void read_loop();
  // Ends the reader and takes what the terminal still holds.
  void drain();

  int master_ = -1, slave_ = -1;
  int leader_pid_ = -1, program_pid_ = -1;
  int report_ = -1;  // the leader reports the program's id and, at its end, its wait status
  struct termios first_modes_ = {};
  mutable std::mutex lock_;
  std::condition_variable changed_;
  std::string output_;
  ScreenModel screen_;
  bool stop_reading_ = false;
  std::thread reader_;
  bool finished_ = false;
  PtyEnd end_;
};

// True when both modes agree on everything that key mode changes or must keep.
bool same_modes(const struct termios& a, const struct termios& b);
