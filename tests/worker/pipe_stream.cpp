/*
 * Turns the bytes of the worker pipe into readable messages and back, and looks at a process's
 * shared sections from outside through /dev/shm and /proc. The decoder moves one offset through
 * the bytes and gives up at the first message that is unknown or does not fit, keeping what it has
 * read so far. The builders return plain byte strings, so a test joins them with + into a stream,
 * or cuts one short to make a broken one. Both directions share one layout: numbers are four
 * bytes, low byte first, and a text's length counts its closing NUL.
 */
#include "pipe_stream.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "process_driver.h"

namespace {

// The caller checks that four bytes are there. The cast to uint8_t keeps bytes from 0x80 up from
// spreading their sign: 00 14 00 00 gives 0x1400 = 5120.
int32_t get_int(const std::string& b, size_t at) {
  uint32_t v = 0;
  for (int k = 3; k >= 0; k--) v = v << 8 | uint8_t(b[at + size_t(k)]);
  return int32_t(v);
}

// The text of L bytes at 'at' (length word first); false when it does not fit or lacks its NUL.
bool get_text(const std::string& b, size_t& at, std::string& out) {
  if (at + 4 > b.size()) return false;
  int32_t len = get_int(b, at);
  // A length below 1 is refused first, so the casts cannot wrap. "e2e4" has length 5 and moves
  // 'at' on by 9; on failure 'at' stays put.
  if (len < 1 || at + 4 + size_t(len) > b.size() || b[at + 4 + size_t(len) - 1] != 0) return false;
  out = b.substr(at + 4, size_t(len) - 1);
  at += 4 + size_t(len);
  return true;
}

}  // namespace

DECODED_STREAM decode_pipe(const std::string& b) {
  DECODED_STREAM d;
  size_t at = 0;
  std::string text;
  if (!get_text(b, at, text)) return d;
  d.messages.push_back("dir " + text);
  // A word missing from these lists ends the decoding, so a new message must be entered under its
  // kind of payload.
  static const std::vector<std::string> bare = {"strt", "ihsh", "fhsh", "quit", "undo"};
  static const std::vector<std::string> texts = {"fenp", "move"};
  static const std::vector<std::string> ints = {"dpth", "pbfq", "shpv", "altb", "albb", "anal", "rhsh", "fzgn"};
  auto in = [](const std::vector<std::string>& v, const std::string& w) {
    for (const std::string& x : v)
      if (x == w) return true;
    return false;
  };
  while (at < b.size()) {
    if (at + 4 > b.size()) return d;
    std::string w = b.substr(at, 4);
    at += 4;
    if (w == "init") {
      if (at + 16 > b.size()) return d;
      // The pid changes with each run, so it is kept out of the text that tests compare.
      d.init_pid = get_int(b, at);
      d.messages.push_back("init " + std::to_string(get_int(b, at + 4)) + " " + std::to_string(get_int(b, at + 8)) +
                           " " + std::to_string(get_int(b, at + 12)));
      at += 16;
    } else if (in(bare, w)) {
      d.messages.push_back(w);
    } else if (in(texts, w)) {
      if (!get_text(b, at, text)) return d;
      d.messages.push_back(w + " " + text);
    } else if (in(ints, w)) {
      if (at + 4 > b.size()) return d;
      d.messages.push_back(w + " " + std::to_string(get_int(b, at)));
      at += 4;
    } else {
      // The payload length of an unknown word is not known, so the next message cannot be found.
      return d;
    }
  }
  d.exact = true;
  return d;
}

// The inverse of get_int; shifting as unsigned keeps negative values well defined.
std::string pipe_raw_int(int32_t v) {
  std::string s(4, '\0');
  for (int k = 0; k < 4; k++) s[size_t(k)] = char(uint32_t(v) >> (8 * k));
  return s;
}

std::string pipe_dir(const std::string& dir) { return pipe_raw_int(int32_t(dir.size() + 1)) + dir + '\0'; }

std::string pipe_init(int pid, int kb, int men, int game) {
  return "init" + pipe_raw_int(pid) + pipe_raw_int(kb) + pipe_raw_int(men) + pipe_raw_int(game);
}

std::string pipe_word(const std::string& word) { return word; }
std::string pipe_int(const std::string& word, int32_t v) { return word + pipe_raw_int(v); }
std::string pipe_text(const std::string& word, const std::string& text) {
  return word + pipe_raw_int(int32_t(text.size() + 1)) + text + '\0';
}

std::vector<std::string> shm_names_of(int pid) {
  std::vector<std::string> out;
  std::string tail = std::to_string(pid);
  for (const std::string prefix : {"MirkolHash", "MirkolSMPdiag"})
    if (std::filesystem::exists("/dev/shm/" + prefix + tail)) out.push_back(prefix + tail);
  return out;
}

// The wider return type keeps -1 apart from every 32-bit stop word. A file shorter than the two
// header words also gives -1.
int64_t stop_word_of(int pid) {
  std::string name = "/dev/shm/MirkolHash" + std::to_string(pid);
  int fd = open(name.c_str(), O_RDONLY);
  if (fd < 0) return -1;
  uint32_t header[2] = {0, 0};
  ssize_t n = pread(fd, header, sizeof header, 0);
  close(fd);
  return n == sizeof header ? int64_t(header[1]) : -1;
}

unsigned long mapped_inode(int pid, const std::string& name) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(maps, line)) {
    // The whole path must end the line, so a mapping that /proc marks as "(deleted)" does not
    // count.
    std::string want = "/dev/shm/" + name;
    if (line.size() < want.size() || line.compare(line.size() - want.size(), want.size(), want) != 0) continue;
    std::istringstream fields(line);
    std::string range, perms, offset, device;
    unsigned long inode = 0;
    fields >> range >> perms >> offset >> device >> inode;
    return inode;
  }
  return 0;
}

void copy_program_file(const std::string& file, const std::string& dir, const std::string& as) {
  std::filesystem::copy_file(program_path(file), std::filesystem::path(dir) / (as.empty() ? file : as),
                             std::filesystem::copy_options::overwrite_existing);
}
