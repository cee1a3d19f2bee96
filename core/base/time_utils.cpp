#include "base/time_utils.h"

#include <chrono>
#include <thread>

void sleep_secs(int secs) {
  if (secs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(int64_t(secs) * 1000));
}

uint32_t get_centisecs() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  return uint32_t(uint64_t(ms.count()) / 10);
}
