#include "search/work_schedule.h"

#include <ctime>

#include "base/log_streams.h"
#include "base/time_utils.h"

int work_seconds;
int work_end;

namespace {

constexpr int DAY_SECONDS = 86400;
constexpr int SATURDAY = 6;  // tm_wday

long calendar_now() { return long(std::time(nullptr)); }

bool is_saturday(long t) {
  std::time_t tt = t;
  std::tm local;
  return localtime_r(&tt, &local) && local.tm_wday == SATURDAY;
}

}  // namespace

long (*work_clock)() = calendar_now;
void (*work_sleep)(int seconds) = sleep_secs;

void start_work_schedule(long hours) {
  work_seconds = int(hours * 3600);
  // No hours of work would mean sleeping for ever: it ends the schedule instead.
  work_end = work_seconds > 0 ? int(work_clock()) + work_seconds : 0;
}

int work_schedule_step() {
  long now = work_clock();
  if (work_end == 0 || now <= work_end) return 0;
  if (is_saturday(now)) {
    log_printf("Saturday, will work for 2 days\n");
    work_end += 2 * DAY_SECONDS;
    return 0;
  }
  char text[CALENDAR_TEXT_SIZE];
  calendar_text(now, text);
  log_printf("%sworktime over, will sleep\n", text);
  int sleep = DAY_SECONDS - work_seconds;
  work_sleep(sleep);
  now = work_clock();
  calendar_text(now, text);
  log_printf("%ssleeptime over, will work again\n", text);
  work_end = int(now) + work_seconds;
  return sleep > 0 ? sleep : 0;
}
