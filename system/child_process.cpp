/*
 * Starts, polls, kills and reaps child processes. start_child returns the process id that
 * wait_child, kill_child and child_running take; once one of them has reaped the child, the system
 * may give that id to another process. die_with_parent and parent_process_id concern the calling
 * process itself.
 */
#include "system/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

extern char** environ;

namespace {

int spawn(const char* path, char* const argv[], int fd, pid_t* pid) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawnattr_init(&attr);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  // The actions run in the order added: fd is copied to 3 before everything from 4 up is closed.
  // The copy does not carry close-on-exec, so it survives into the new program.
  posix_spawn_file_actions_adddup2(&actions, fd, CHILD_PIPE_FD);
  posix_spawn_file_actions_addclosefrom_np(&actions, CHILD_PIPE_FD + 1);
  // The child starts with no blocked signals and the usual actions for the ones we change.
  sigset_t none, changed;
  sigemptyset(&none);
  sigemptyset(&changed);
  sigaddset(&changed, SIGPIPE);
  sigaddset(&changed, SIGTERM);
  posix_spawnattr_setsigmask(&attr, &none);
  // A signal the parent ignores would stay ignored across exec.
  posix_spawnattr_setsigdefault(&attr, &changed);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  int r = posix_spawn(pid, path, &actions, &attr, argv, environ);
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  return r;
}

}  // namespace

int start_child(const char* path, char* const argv[], int pipe_read_end) {
  // dup2 onto itself would keep close-on-exec: move the end away from 3 first.
  int fd = pipe_read_end;
  if (fd == CHILD_PIPE_FD) fd = fcntl(pipe_read_end, F_DUPFD_CLOEXEC, CHILD_PIPE_FD + 1);
  pid_t pid = -1;
  // posix_spawn returns its error number instead of setting errno, so r holds an error number in
  // both cases.
  int r = fd < 0 ? errno : spawn(path, argv, fd, &pid);
  // Closes only the duplicate made above; pipe_read_end stays open for the caller.
  if (fd != pipe_read_end && fd >= 0) close(fd);
  if (r != 0) {
    std::printf("info string Error: [%d] creating a child process\n", r);
    std::fflush(stdout);
    return -1;
  }
  std::printf("info string Child Process Handle [%lx]\n", long(pid));
  std::fflush(stdout);
  return int(pid);
}

bool wait_child(int pid, int timeout_ms) {
  // With a timeout of 25 the child is checked at 0, 10, 20 and 30 ms; with 0 it is checked once.
  for (int waited = 0;; waited += 10) {
    pid_t r = waitpid(pid, nullptr, WNOHANG);
    // ECHILD means there is no such child left to wait for, as after an earlier reaping, and
    // counts as ended.
    if (r == pid || (r < 0 && errno == ECHILD)) return true;
    if (waited >= timeout_ms) return false;
    usleep(10000);
  }
}

void kill_child(int pid) {
  // kill would take 0 or a negative id as a group of processes, and start_child returns -1 on
  // failure.
  if (pid <= 0) return;
  kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

bool child_running(int pid) {
  if (pid <= 0) return false;
  pid_t r = waitpid(pid, nullptr, WNOHANG);
  return r == 0;
}

void die_with_parent(int sig) { prctl(PR_SET_PDEATHSIG, sig); }

int parent_process_id() { return int(getppid()); }
