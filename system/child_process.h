// Child processes: the search worker's start and end, and a worker's tie to its parent.
#pragma once

constexpr int CHILD_PIPE_FD = 3;  // where the child finds the pipe's read end

// Starts path with argv (null-terminated) as a child: the pipe's read end becomes its
// descriptor 3, standard input, output and error are the null device, every other descriptor is
// closed. Prints "info string Child Process Handle [%lx]" with its process id and returns it,
// or -1 after printing the error line.
int start_child(const char* path, char* const argv[], int pipe_read_end);
// Waits up to timeout_ms for the child to end and reaps it; true when it ended.
bool wait_child(int pid, int timeout_ms);
// Ends the child at once and reaps it.
void kill_child(int pid);
// True while the child has not ended (it is reaped when it has).
bool child_running(int pid);
// The signal sig reaches this process when the thread that started it ends.
void die_with_parent(int sig);
// The process id of this process's parent.
int parent_process_id();
