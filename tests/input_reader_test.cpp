// The reader of standard input: whole lines, over-long lines, the end of input.
#include "system/input_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <chrono>
#include <thread>

namespace {

// Points the input reader at the read end of a fresh pipe, so a test decides exactly which bytes
// arrive and when the input ends. The destructor hands descriptor 0 back to the reader, so later
// code does not read from a closed pipe.
struct Pipe {
  int fd[2];
  Pipe() {
    EXPECT_EQ(pipe(fd), 0);
    input_set_fd(fd[0]);
  }
  ~Pipe() {
    close(fd[0]);
    // close_write leaves -1 here, which keeps the descriptor from being closed twice.
    if (fd[1] >= 0) close(fd[1]);
    input_set_fd(0);
  }
  void write_text(const std::string& s) { ASSERT_EQ(write(fd[1], s.data(), s.size()), ssize_t(s.size())); }
  void close_write() {
    close(fd[1]);
    fd[1] = -1;
  }
};

std::string next_line(int size = 64) {
  char buf[4096];
  int n = input_read_line(buf, size);
  // A negative count means the end of input, while an empty line has length 0 and comes back as
  // "".
  return n < 0 ? "<eof>" : std::string(buf, n);
}

TEST(InputReader, SplitsLinesAndCutsLongOnes) {
  Pipe p;
  p.write_text("uci\r\nisready\n" + std::string(100, 'a') + "quit\nlast");
  p.close_write();
  EXPECT_EQ(next_line(), "uci");
  EXPECT_EQ(next_line(), "isready");
  // The size counts one place beyond the text: 11 gives ten characters.
  EXPECT_EQ(next_line(11), std::string(10, 'a'));  // the rest of that line is dropped, never a command
  // "last" has no newline; the end of input completes it.
  EXPECT_EQ(next_line(), "last");
  EXPECT_EQ(next_line(), "<eof>");
  EXPECT_EQ(next_line(), "<eof>");
}

TEST(InputReader, LineLongerThanItsBufferIsDroppedWhole) {
  Pipe p;
  // The text is larger than a pipe usually holds, so the write can block until the reader drains
  // it. Writing from the test's own thread could therefore hang.
  std::thread writer([&] {
    p.write_text(std::string(200000, 'x') + "\nstop\n");
    p.close_write();
  });
  EXPECT_EQ(next_line(9), std::string(8, 'x'));
  EXPECT_EQ(next_line(), "stop");
  // The thread uses p by reference and must end before p is destroyed.
  writer.join();
}

TEST(InputReader, KnowsWhenALineIsWaiting) {
  Pipe p;
  EXPECT_FALSE(input_line_waiting());
  EXPECT_EQ(input_bytes_waiting(), 0);
  p.write_text("sto");
  EXPECT_FALSE(input_line_waiting());
  EXPECT_EQ(input_bytes_waiting(), 3);
  p.write_text("p\ngo\n");
  EXPECT_TRUE(input_line_waiting());
  EXPECT_EQ(next_line(), "stop");
  EXPECT_TRUE(input_line_waiting());  // "go" was read ahead into our buffer and is not hidden
  EXPECT_EQ(input_bytes_waiting(), 3);
  EXPECT_EQ(next_line(), "go");
  EXPECT_FALSE(input_line_waiting());
  p.close_write();
  // The end of input counts as a waiting line, so a caller that polls first goes on to read and
  // learns of it.
  EXPECT_TRUE(input_line_waiting());
  EXPECT_EQ(next_line(), "<eof>");
}

std::string peek(int size = 64) {
  char buf[64];
  int r = input_peek_line(buf, size);
  return r < 0 ? "<eof>" : r == 0 ? "<none>" : std::string(buf);
}

// Peeks show each waiting line once and take none; a read takes the first and peeks begin anew.
TEST(InputReader, PeeksShowLinesWithoutTakingThem) {
  Pipe p;
  EXPECT_EQ(peek(), "<none>");
  p.write_text("time 500\r\nping 7\npar");
  EXPECT_EQ(peek(), "time 500");
  EXPECT_EQ(peek(4), "pin");
  EXPECT_EQ(peek(), "<none>");  // "par" is no whole line yet
  p.write_text("tial\n");
  EXPECT_EQ(peek(), "partial");
  EXPECT_EQ(next_line(), "time 500");
  EXPECT_EQ(peek(), "ping 7");
  input_peek_restart();
  EXPECT_EQ(peek(), "ping 7");
  p.write_text("last");
  p.close_write();
  EXPECT_EQ(peek(), "partial");
  EXPECT_EQ(peek(), "last");  // the end of input ends the last line
  EXPECT_EQ(peek(), "<eof>");
  EXPECT_EQ(next_line(), "ping 7");
  EXPECT_EQ(next_line(), "partial");
  EXPECT_EQ(next_line(), "last");
  EXPECT_EQ(next_line(), "<eof>");
}

// A peeked line longer than a peek keeps loses its excess, as a read of it would; the lines
// after it are still seen.
TEST(InputReader, PeekOfAnOverlongLineKeepsItsStart) {
  Pipe p;
  std::thread writer([&] {
    p.write_text(std::string(200000, 'x') + "\nstop\n");
    p.close_write();
  });
  char buf[16];
  int r = 0;
  for (int tries = 0; tries < 2000 && (r = input_peek_line(buf, sizeof buf)) == 0; tries++)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(r, 1);
  EXPECT_EQ(std::string(buf), std::string(15, 'x'));
  for (int tries = 0; tries < 2000 && (r = input_peek_line(buf, sizeof buf)) == 0; tries++)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(std::string(buf), "stop");
  writer.join();
  char line[PEEK_LINE_MAX + 100];
  EXPECT_EQ(input_read_line(line, sizeof line), PEEK_LINE_MAX);
  EXPECT_EQ(next_line(), "stop");
}

}  // namespace
