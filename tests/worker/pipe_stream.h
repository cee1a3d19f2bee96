// The worker pipe's messages for the tests: a decoder of the engine's stream, message builders
// for feeding a worker, and the shared sections of a process seen from outside.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DECODED_STREAM {
  std::vector<std::string> messages;  // "dir <text>", "init <kb> <men> <game>", "move e2e4", "anal 1" ...
  int init_pid = 0;                   // the process id sent with "init"
  bool exact = false;                 // every byte belonged to a whole, known message
};

DECODED_STREAM decode_pipe(const std::string& bytes);

// Messages as the engine writes them.
std::string pipe_dir(const std::string& dir);
std::string pipe_init(int pid, int kb, int men, int game);
std::string pipe_word(const std::string& word);
std::string pipe_int(const std::string& word, int32_t v);
std::string pipe_text(const std::string& word, const std::string& text);
std::string pipe_raw_int(int32_t v);

// Names in /dev/shm that end in the process id (MirkolHash<pid>, MirkolSMPdiag<pid>).
std::vector<std::string> shm_names_of(int pid);
// The stop word in the header of MirkolHash<pid>; -1 when it cannot be read.
int64_t stop_word_of(int pid);
// The inode of the file that a process maps from /dev/shm/name, 0 when it maps none.
unsigned long mapped_inode(int pid, const std::string& name);
// Copies a file of the program directory into dir under another name (or its own).
void copy_program_file(const std::string& file, const std::string& dir, const std::string& as = "");
