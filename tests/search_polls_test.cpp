// What the console's poll keeps beside the search: the work/sleep schedule on a clock and a
// sleep of the test's own, and the rate of the log's progress lines.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <string>
#include <thread>

#include "base/run_flags.h"
#include "board/board.h"
#include "board/search_data.h"
#include "engine_test_support.h"
#include "search/hash_table.h"
#include "search/search_driver.h"
#include "search/search_limits.h"
#include "search/search_output.h"
#include "search/search_vars.h"
#include "search/work_schedule.h"

namespace {

long fake_now;
int slept;

long fake_clock() { return fake_now; }
void fake_sleep(int seconds) {
  slept += seconds;
  fake_now += seconds;
}

// Noon in UTC, the same day in every time zone of less than twelve hours.
constexpr long SATURDAY_NOON = 1704542400;  // Sat 6 Jan 2024
constexpr long MONDAY_NOON = 1704715200;    // Mon 8 Jan 2024

class WorkSchedule : public ::testing::Test {
 protected:
  void SetUp() override {
    work_clock = fake_clock;
    work_sleep = fake_sleep;
    slept = 0;
  }
  void TearDown() override {
    work_clock = saved_clock_;
    work_sleep = saved_sleep_;
    work_end = 0;
  }
  long (*saved_clock_)() = work_clock;
  void (*saved_sleep_)(int) = work_sleep;
};

struct ScheduleCase {
  const char* name;
  long start;      // when the schedule of 10 hours began
  long now;        // when the poll looks
  int slept;       // seconds the process slept
  long end_after;  // the end of the work period afterwards, from start
};
void PrintTo(const ScheduleCase& c, std::ostream* out) { *out << c.name; }

class WorkScheduleCases : public WorkSchedule, public ::testing::WithParamInterface<ScheduleCase> {};

TEST_P(WorkScheduleCases, SleepsOnlyAfterTheWorkOnWorkingDays) {
  const ScheduleCase& c = GetParam();
  fake_now = c.start;
  start_work_schedule(10);
  fake_now = c.now;
  EXPECT_EQ(work_schedule_step(), c.slept);
  EXPECT_EQ(slept, c.slept);
  EXPECT_EQ(work_end - c.start, c.end_after);
}

constexpr int HOURS_10 = 36000;
INSTANTIATE_TEST_SUITE_P(Days, WorkScheduleCases,
                         ::testing::Values(ScheduleCase{"WorkingTimeLeft", MONDAY_NOON - HOURS_10 + 60, MONDAY_NOON, 0,
                                                        HOURS_10},
                                           ScheduleCase{"WorkDoneOnAMonday", MONDAY_NOON - HOURS_10 - 60, MONDAY_NOON,
                                                        86400 - HOURS_10, 60 + HOURS_10 + 86400},
                                           ScheduleCase{"WorkDoneOnASaturday", SATURDAY_NOON - HOURS_10 - 60,
                                                        SATURDAY_NOON, 0, HOURS_10 + 2 * 86400}),
                         [](const ::testing::TestParamInfo<ScheduleCase>& p) { return std::string(p.param.name); });

TEST_F(WorkSchedule, NoHoursEndTheSchedule) {
  fake_now = MONDAY_NOON - HOURS_10 - 60;
  start_work_schedule(10);
  start_work_schedule(0);
  EXPECT_EQ(work_end, 0);
  fake_now = MONDAY_NOON;
  EXPECT_EQ(work_schedule_step(), 0);
  EXPECT_EQ(slept, 0);
}

// A console search past the end of the work period sleeps at its first poll and moves its
// start on by the sleep, so that the time it searched stays the time it worked.
TEST_F(WorkSchedule, ConsoleSearchSleepsAndMovesItsStart) {
  engine_init();
  create_search_table();
  setup_fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
  clear_hash();
  protocol_mode = 0;
  inter = 0;            // the test's standard input is no keyboard
  node_limit = 200000;  // polls, and an end
  time_control_on = 0;
  fixed_time = 0;
  fake_now = MONDAY_NOON - HOURS_10 - 60;
  start_work_schedule(10);
  fake_now = MONDAY_NOON;
  long before = long(std::time(nullptr));
  int i = search();
  node_limit = 0;
  inter = 1;
  free_hashtabs();
  EXPECT_GT(i, 0);
  EXPECT_EQ(slept, 86400 - HOURS_10);
  EXPECT_GE(long(search_start) - before, 86400 - HOURS_10);
  EXPECT_EQ(work_end, MONDAY_NOON + (86400 - HOURS_10) + HOURS_10);
}

// The rate of a progress line: nodes of the iteration over its seconds, in 64 bits, and the
// first iteration of a search counted from that search's start.
TEST(ProgressLine, RateCountsThisIterationOnly) {
  std::FILE* f = std::tmpfile();
  ASSERT_TRUE(f);
  int saved_logall = logall;
  logall = 1;
  search_start = int(std::time(nullptr)) - 1;
  nodes = 5000000000L;
  print_progress(f, 'I');  // an earlier search's last iteration, far beyond 32 bits
  // A new search that began two seconds ago and has made 2000 nodes.
  search_start = int(std::time(nullptr)) - 2;
  nodes = 2000;
  print_progress(f, 'I');
  // Beyond 32 bits within one search.
  nodes = 5000000000L;
  print_progress(f, 'x');
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  nodes = 5000000000L + 3000;
  print_progress(f, 'I');
  logall = saved_logall;
  nodes = 0;
  std::rewind(f);
  char buf[512];
  std::vector<long> rates;
  while (std::fgets(buf, sizeof buf, f)) {
    std::string line(buf);
    size_t ns = line.find(" n/s");
    if (ns == std::string::npos) continue;
    size_t from = line.rfind(' ', ns - 1);
    rates.push_back(std::stol(line.substr(from + 1, ns - from - 1)));
  }
  std::fclose(f);
  ASSERT_EQ(rates.size(), 4u);
  EXPECT_GE(rates[1], 600);  // 2000 nodes in two or three seconds
  EXPECT_LE(rates[1], 2000);
  EXPECT_GE(rates[3], 1000);  // 3000 nodes in one to three seconds
  EXPECT_LE(rates[3], 3000);
}

}  // namespace
