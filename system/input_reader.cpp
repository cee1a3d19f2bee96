/*
 * Keeps input bytes in one buffer from which lines, single bytes and peeks are served. Reads
 * advance buf_start, while line peeks only advance peek_offset, so peeked lines are still there
 * for the next read. fill is the only place that takes bytes from the descriptor, and it may
 * block; the non-blocking calls therefore poll before it. The state is global and has no lock.
 */
#include "system/input_reader.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "system/terminal.h"

namespace {

constexpr int BUF_SIZE = 1 << 16;
char buf_data[BUF_SIZE];
int buf_start, buf_end;  // waiting bytes are buf_data[buf_start .. buf_end)
int in_fd = 0;
bool at_eof;
int peek_offset;  // bytes past buf_start that peeks have shown; every read starts them anew

// Reads more bytes into the buffer; false at the end of input or on an error.
bool fill() {
  // Moving the waiting bytes to the front invalidates pointers into the buffer; peek_offset stays
  // right because it counts from buf_start.
  if (buf_start > 0) {
    std::memmove(buf_data, buf_data + buf_start, buf_end - buf_start);
    buf_end -= buf_start;
    buf_start = 0;
  }
  // True here means no new byte came, so callers that loop without consuming must test for a full
  // buffer themselves.
  if (buf_end == BUF_SIZE) return true;
  for (;;) {
    ssize_t n = read(in_fd, buf_data + buf_end, BUF_SIZE - buf_end);
    if (n > 0) {
      buf_end += int(n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    // A read error is treated like the end of input, and at_eof then stays set until input_set_fd.
    at_eof = true;
    return false;
  }
}

const char* find_newline() {
  return static_cast<const char*>(std::memchr(buf_data + buf_start, '\n', buf_end - buf_start));
}

bool readable_now() {
  struct pollfd p = {in_fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0;
}

}  // namespace

void input_set_fd(int fd) {
  in_fd = fd;
  buf_start = buf_end = peek_offset = 0;
  at_eof = false;
}

int input_read_line(char* out, int size) {
  key_mode_leave();
  peek_offset = 0;
  bool dropping = false;  // the caller's buffer is full: skip to the line's end
  int len = 0;
  for (;;) {
    const char* nl = find_newline();
    int avail = nl ? int(nl - (buf_data + buf_start)) : buf_end - buf_start;
    if (!dropping && size > 0) {
      // One byte is kept for the terminating NUL: size 254 stores at most 253 characters.
      int take = avail < size - 1 - len ? avail : size - 1 - len;
      std::memcpy(out + len, buf_data + buf_start, take);
      len += take;
      if (take < avail) dropping = true;
    }
    buf_start += avail;
    if (nl) {
      buf_start++;
      break;
    }
    if (at_eof || !fill()) {
      // A last line without a line end is still returned; -1 comes only when nothing was left.
      if (len == 0 && !dropping) return -1;
      break;
    }
  }
  if (len > 0 && out[len - 1] == '\r') len--;
  if (size > 0) out[len] = 0;
  return len;
}

int input_bytes_waiting() {
  int n = buf_end - buf_start;
  int pending = 0;
  if (!at_eof && ioctl(in_fd, FIONREAD, &pending) == 0 && pending > 0) n += pending;
  return n;
}

bool input_line_waiting() {
  if (find_newline() || at_eof) return true;
  while (readable_now()) {
    if (!fill()) return true;
    // A full buffer without a newline counts as a line, since waiting on could not bring in more
    // bytes.
    if (find_newline() || buf_end == BUF_SIZE) return true;
  }
  return false;
}

int input_read_char() {
  peek_offset = 0;
  if (buf_start == buf_end && (at_eof || !fill())) return -1;
  // The cast keeps byte 0xFF as 255, distinct from the -1 for the end.
  return static_cast<unsigned char>(buf_data[buf_start++]);
}

int input_peek_char() {
  if (buf_start == buf_end && (at_eof || !fill())) return -1;
  return static_cast<unsigned char>(buf_data[buf_start]);
}

bool input_byte_within(int ms) {
  if (buf_start < buf_end || at_eof) return true;
  struct pollfd p = {in_fd, POLLIN, 0};
  return poll(&p, 1, ms) > 0;
}

int input_peek_line(char* out, int size) {
  for (;;) {
    char* line = buf_data + buf_start + peek_offset;
    int avail = buf_end - buf_start - peek_offset;
    char* nl = static_cast<char*>(std::memchr(line, '\n', avail));
    // A line longer than a peek keeps loses its excess, up to its line end.
    int len = nl ? int(nl - line) : avail;
    // With 20000 bytes before the newline, 3616 are cut out and the newline moves to offset 16384.
    // A line still arriving is trimmed too, so it cannot fill the buffer by itself.
    if (len > PEEK_LINE_MAX) {
      std::memmove(line + PEEK_LINE_MAX, line + len, size_t(avail - len));
      buf_end -= len - PEEK_LINE_MAX;
      avail -= len - PEEK_LINE_MAX;
      len = PEEK_LINE_MAX;
      if (nl) nl = line + len;
    }
    if (nl || (at_eof && avail > 0)) {
      // The offset steps over the whole line including its CR and newline, before the CR is
      // trimmed from the text handed out.
      peek_offset += nl ? len + 1 : len;
      if (len > 0 && line[len - 1] == '\r') len--;
      if (size > 0) {
        int take = len < size - 1 ? len : size - 1;
        std::memcpy(out, line, size_t(take));
        out[take] = 0;
      }
      return 1;
    }
    if (at_eof) return -1;
    if (buf_end - buf_start >= BUF_SIZE || !readable_now()) return 0;
    fill();
  }
}

void input_peek_restart() { peek_offset = 0; }

bool input_ended() { return at_eof && buf_start == buf_end; }
