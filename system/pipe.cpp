/*
 * Moves whole blocks over a pipe by looping until the requested count is done. Failures are
 * printed to standard output and flushed at once, then reported as -1. Both loops retry
 * interrupted calls, but read_pipe lets the caller's stop flag end the retrying.
 */
#include "system/pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int create_pipe(int* read_end) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    std::printf("Error [%d] creating pipe\n", errno);
    std::fflush(stdout);
    return -1;
  }
  *read_end = fds[0];
  return fds[1];
}

void printable_word(const void* data, int n, char out[5]) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  int k = 0;
  // The three bytes "go\n" come out as "go.", so the error line stays on one line.
  for (; k < 4 && k < n; k++) out[k] = p[k] >= 32 && p[k] < 127 ? char(p[k]) : '.';
  out[k] = 0;
}

int write_pipe(int fd, const void* data, int n) {
  const char* p = static_cast<const char*>(data);
  int done = 0;
  while (done < n) {
    ssize_t w = write(fd, p + done, size_t(n - done));
    if (w > 0) {
      done += int(w);
      continue;
    }
    if (w < 0 && errno == EINTR) continue;
    // A write that returns 0 sets no errno, so EIO stands in for it.
    int err = w < 0 ? errno : EIO;
    char word[5];
    printable_word(data, n, word);
    std::printf("info string Error: [%d] Write into Pipe, writing <%s>\n", err, word);
    std::fflush(stdout);
    // Printing may have changed errno, so the saved code is put back for the caller.
    errno = err;
    return -1;
  }
  return n;
}

int read_pipe(int fd, void* data, int n, const volatile std::sig_atomic_t* stop) {
  char* p = static_cast<char*>(data);
  int done = 0;
  while (done < n) {
    ssize_t r = read(fd, p + done, size_t(n - done));
    if (r > 0) {
      done += int(r);
      continue;
    }
    // Zero means that every write end is closed; the bytes read so far are still counted.
    if (r == 0) break;
    if (errno == EINTR && !(stop && *stop)) continue;
    std::printf("info string Error: [%d] Read from Pipe\n", errno);
    std::fflush(stdout);
    return -1;
  }
  return done;
}

void close_pipe(int fd) {
  if (fd >= 0) close(fd);
}

bool descriptor_is_open(int fd) { return fd >= 0 && fcntl(fd, F_GETFD) != -1; }
