// The UCI input thread: one line per request, no request lost, the end of input reported.
#include "system/input_thread.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include "base/key_input.h"
#include "system/input_reader.h"

namespace {

bool wait_ready(int ms) {
  for (int i = 0; i < ms; i++) {
    if (std::atomic_ref<int>(keybuffer_ready).load()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

TEST(InputThread, ReadsOneLinePerRequestAndReportsTheEnd) {
  int fd[2];
  ASSERT_EQ(pipe(fd), 0);
  input_set_fd(fd[0]);
  ASSERT_TRUE(create_inputthread());
  // A request made before any line arrives is kept.
  resume_inputthread();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(std::atomic_ref<int>(keybuffer_ready).load());
  ASSERT_EQ(write(fd[1], "ponderhit\nstop\n", 15), 15);
  ASSERT_TRUE(wait_ready(2000));
  EXPECT_STREQ(keybuffer, "ponderhit");
  // Without a new request the next line stays in the input.
  std::atomic_ref<int>(keybuffer_ready).store(0);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(std::atomic_ref<int>(keybuffer_ready).load());
  resume_inputthread();
  ASSERT_TRUE(wait_ready(2000));
  EXPECT_STREQ(keybuffer, "stop");
  // End of input wakes the waiting side.
  close(fd[1]);
  std::atomic_ref<int>(keybuffer_ready).store(0);
  resume_inputthread();
  ASSERT_TRUE(wait_ready(2000));
  EXPECT_EQ(input_thread_eof, 1);
  close(fd[0]);
}

}  // namespace
