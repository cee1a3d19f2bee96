// Runs a program of the build over pipes, as an interface or a shell would.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct RunResult {
  std::string out;     // everything the program wrote to standard output
  int exit_code = -1;  // exit status, or -1 when a signal ended it
  int signal = 0;      // the signal that ended it, 0 when it exited
};

// Path of a program in the build's program directory.
std::string program_path(const std::string& name);
// Copies the build's program name and the pawn bitbases it needs at start into the directory
// dir (created when missing), and nothing else of the program directory, so the copy starts
// without the opening book and the key files; the copy's path.
std::string program_copy(const std::filesystem::path& dir, const std::string& name);

// Runs the program with these arguments in the working directory dir (empty: the current one),
// writes input to its standard input and closes it, and waits at most timeout_ms.
RunResult run_program(const std::string& path, const std::vector<std::string>& args, const std::string& input,
                      const std::string& dir = "", int timeout_ms = 10000);

// A program that keeps running while the test talks to it.
class Child {
 public:
  // With own_group the program leads a process group of its own (a console's Ctrl-C reaches it
  // and its children, not the test).
  Child(const std::string& path, const std::vector<std::string>& args, const std::string& dir = "",
        bool own_group = false);
  ~Child();
  int pid() const { return pid_; }
  void send(const std::string& text);
  void close_input();
  // Waits until the program handles the signal sig (it has installed its handler, or blocked
  // the signal for the thread that waits for it).
  bool wait_for_handler(int sig, int timeout_ms);
  // Reads the next line of its output (without the line end); false at the end or the timeout.
  bool read_line(std::string& line, int timeout_ms);
  // Reads its output until it ends, and its status.
  RunResult finish(int timeout_ms);

 private:
  int pid_ = -1, in_ = -1, out_ = -1;
  std::string pending_;  // output read but not yet returned as a line
};

// A fresh directory under /tmp, removed with everything in it.
struct TempDir {
  std::filesystem::path path;
  TempDir();
  ~TempDir();
  void touch(const std::string& name) const;
  void write(const std::string& name, const std::string& text) const;
  std::string read(const std::string& name) const;
  bool has(const std::string& name) const;
};
