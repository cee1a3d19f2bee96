// A UCI engine driven over two pipes by the benches: lines out, lines in with a time-out.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

class UciPipe {
 public:
  // Starts the program in the working directory dir; its standard error goes to /dev/null.
  UciPipe(const std::string& path, const std::string& dir, int line_wait_ms) : line_wait_ms_(line_wait_ms) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      close(in[0]), close(in[1]), close(out[0]), close(out[1]);
      if (chdir(dir.c_str()) != 0) _exit(126);
      execl(path.c_str(), path.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    in_ = in[1];
    out_ = out[0];
  }
  ~UciPipe() {
    if (in_ >= 0) close(in_);
    if (out_ >= 0) close(out_);
    if (pid_ > 0) waitpid(pid_, nullptr, 0);
  }
  UciPipe(const UciPipe&) = delete;
  UciPipe& operator=(const UciPipe&) = delete;

  void send(const std::string& text) {
    for (size_t done = 0; done < text.size();) {
      ssize_t n = write(in_, text.data() + done, text.size() - done);
      if (n <= 0) return;
      done += size_t(n);
    }
  }
  bool read_line(std::string& line) {
    for (;;) {
      size_t nl = pending_.find('\n');
      if (nl != std::string::npos) {
        line = pending_.substr(0, nl);
        pending_.erase(0, nl + 1);
        return true;
      }
      struct pollfd p = {out_, POLLIN, 0};
      if (poll(&p, 1, line_wait_ms_) <= 0) return false;
      char buf[4096];
      ssize_t n = read(out_, buf, sizeof buf);
      if (n <= 0) return false;
      pending_.append(buf, size_t(n));
    }
  }
  // Reads up to the line beginning with word; the last "nodes" count of an info line on the way.
  bool until(const char* word, long* nodes = nullptr) {
    std::string line;
    while (read_line(line)) {
      size_t k = line.find(" nodes ");
      if (nodes && line.rfind("info", 0) == 0 && k != std::string::npos) *nodes = std::atol(line.c_str() + k + 7);
      if (line.rfind(word, 0) == 0) return true;
    }
    return false;
  }

 private:
  int pid_ = -1, in_ = -1, out_ = -1;
  int line_wait_ms_;
  std::string pending_;
};
