/*
 * Provides sleeping, a centisecond clock and calendar text.
 */
#include "base/time_utils.h"

#include <chrono>
#include <ctime>
#include <thread>

void sleep_secs(int secs) {
  if (secs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(int64_t(secs) * 1000));
}

uint32_t get_centisecs() {
  // The steady clock ignores changes of the system time. The 32-bit result wraps after about 497
  // days, so take differences in unsigned arithmetic.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
  return uint32_t(uint64_t(ms.count()) / 10);
}

void calendar_text(long t, char out[CALENDAR_TEXT_SIZE]) {
  std::time_t tt = t;
  std::tm local;
  // A failed conversion thus leaves an empty text.
  out[0] = 0;
  if (localtime_r(&tt, &local)) std::strftime(out, CALENDAR_TEXT_SIZE, "%a %b %d %H:%M:%S %Y\n", &local);
}
