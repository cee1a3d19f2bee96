/*
 * Forks a shell and waits for it while the parent ignores the keyboard's interrupt and quit
 * signals. The signal state is changed before the fork and put back after the wait. The child
 * undoes those changes before exec, because ignored signals and the mask survive it.
 */
#include "system/shell_command.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Closes every descriptor above standard error (in the child, before the shell starts).
void close_inherited() {
#ifdef SYS_close_range
  // One call closes everything from 3 up; the loop below serves where it is absent or fails.
  if (syscall(SYS_close_range, 3u, ~0u, 0u) == 0) return;
#endif
  long last = sysconf(_SC_OPEN_MAX);
  if (last < 0 || last > 65536) last = 65536;
  for (int fd = 3; fd < last; fd++) close(fd);
}

}  // namespace

int run_shell_command(const char* command) {
  struct sigaction ignore = {}, old_int, old_quit;
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &old_int);
  sigaction(SIGQUIT, &ignore, &old_quit);
  sigset_t block, old_mask;
  sigemptyset(&block);
  sigaddset(&block, SIGCHLD);
  // Keeps a SIGCHLD handler of the program from reaping the child before waitpid does.
  sigprocmask(SIG_BLOCK, &block, &old_mask);

  int status = -1;
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGINT, SIG_DFL);
    signal(SIGQUIT, SIG_DFL);
    signal(SIGTSTP, SIG_DFL);
    signal(SIGCONT, SIG_DFL);
    signal(SIGHUP, SIG_DFL);
    signal(SIGPIPE, SIG_DFL);
    sigprocmask(SIG_SETMASK, &old_mask, nullptr);
    close_inherited();
    execl("/bin/sh", "sh", "-c", command, static_cast<char*>(nullptr));
    // _exit skips stdio's flush, which would write the parent's buffered output twice.
    _exit(127);
  }
  if (pid > 0) {
    while (waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) {
        status = -1;
        break;
      }
    }
  }
  sigaction(SIGINT, &old_int, nullptr);
  sigaction(SIGQUIT, &old_quit, nullptr);
  sigprocmask(SIG_SETMASK, &old_mask, nullptr);
  return status;
}
