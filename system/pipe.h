// The one-way pipe from the engine to its search worker: creation, whole writes and reads.
#pragma once

#include <csignal>

// Creates a pipe whose two ends close on exec; returns the write end and stores the read end,
// or -1 after printing "Error [%d] creating pipe".
int create_pipe(int* read_end);
// Writes n bytes, going on after partial writes and interrupted calls; returns n, or -1 after
// printing the error line with the first four bytes of data (errno keeps the system's code).
int write_pipe(int fd, const void* data, int n);
// Reads n bytes, completing short reads; returns the count read (less than n at the end of the
// pipe), or -1 after printing the error line. An interrupted read is retried unless *stop is set.
int read_pipe(int fd, void* data, int n, const volatile std::sig_atomic_t* stop = nullptr);
// Closes one end; -1 is left alone.
void close_pipe(int fd);
// The first four bytes of a command word as text, each byte that is not printable as '.'.
void printable_word(const void* data, int n, char out[5]);
// True when fd names an open descriptor of this process.
bool descriptor_is_open(int fd);
