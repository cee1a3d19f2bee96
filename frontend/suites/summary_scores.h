// The arithmetic of the test-suite summary: the file name and the suite kind taken from the
// command file, the points of a solved position, the 15 best times and the rating formulas.
#pragma once

#include <cstdint>

// Suite kinds, recognised by the command file's base name.
enum : int {
  SUITE_OTHER = 0,
  SUITE_BT = 1,      // "bt"
  SUITE_BK = 2,      // "bk": points in hundredths
  SUITE_TT = 3,      // "tt"
  SUITE_YAZ = 4,     // "yaz"
  SUITE_KAUFMN = 5,  // "kaufmn": the search stops at the solution
  SUITE_BTNEU = 6,   // "btneu"
  SUITE_BS2830 = 7   // "bs2830"
};

constexpr int BEST_TIMES = 15;

// The summary's file name for a command file (out holds size bytes): the extension of the
// file-name part is cut, that part lower-cased and ".sum" appended; a name that would be the
// command file itself gets ".sum" appended whole. Returns the suite kind.
int summary_file_name(const char* cmd_file, char* out, int size);

// 10000 x log10(x) in integers from the table of 91 logarithms; 0 for x <= 0.
int64_t summary_log(int64_t x);

// Points of a solved position for kinds other than SUITE_BK. Kind 3: half the points plus a
// bonus below 10 minutes; kind 4: the part of abstimlimit left over (full points without one).
int64_t solved_points(int kind, int64_t position_points, int64_t solve_time, int64_t abstimlimit);
// Points of an unsolved SUITE_BK position whose solution is the root move of rank 2, 3 or 4.
int64_t rank_points(int rank);

// Enters a solve time into the ascending list of the 15 best times; the largest drops out.
void enter_best_time(int64_t times[BEST_TIMES], int64_t t);

// The rating lines, t = the solve-time sum in seconds.
int64_t bs2830_elo(int64_t t);
int64_t bs2830_k(int64_t t);
int64_t bt_elo(int kind, int64_t t);
// Kinds 1 and 6: T = min(points, 15), S = the sum of the best times.
int64_t kaufman_bt(int kind, int64_t t_points, int64_t s_seconds);
// Kind 5: T = the sum of the best times.
int64_t kaufman_test(int64_t t_seconds);
// points x 100 / possible, 0 without possible points.
int64_t percentage(int64_t points, int64_t possible);
