/*
 * Works out the summary's file name and suite kind from the command file, and the points, best
 * times and ratings in pure integer arithmetic. Nothing is stored between calls: results go back
 * as return values or into the caller's buffer or list. Both Kaufman formulas rest on summary_log,
 * which reads the table through P and needs arguments of 10 to 100 there.
 */
#include "suites/summary_scores.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// Entry k: floor(10000 x log10(1 + k / 10)).
constexpr int16_t log_table[91] = {
    0,    413,  791,  1139, 1461, 1760, 2041, 2304, 2552, 2787, 3010, 3222, 3424, 3617, 3802, 3979,
    4149, 4313, 4471, 4623, 4771, 4913, 5051, 5185, 5314, 5440, 5563, 5682, 5797, 5910, 6020, 6127,
    6232, 6334, 6434, 6532, 6627, 6720, 6812, 6901, 6989, 7075, 7160, 7242, 7323, 7403, 7481, 7558,
    7634, 7708, 7781, 7853, 7923, 7993, 8061, 8129, 8195, 8260, 8325, 8388, 8450, 8512, 8573, 8633,
    8692, 8750, 8808, 8864, 8920, 8976, 9030, 9084, 9138, 9190, 9242, 9294, 9344, 9395, 9444, 9493,
    9542, 9590, 9637, 9684, 9731, 9777, 9822, 9867, 9912, 9956, 10000};

// floor(10000 x log10(y / 10)) for y = 10 .. 100.
int64_t P(int64_t y) { return log_table[y - 10]; }

struct KIND_NAME {
  const char* name;
  int kind;
};
constexpr KIND_NAME kind_names[] = {{"bt", SUITE_BT},         {"btneu", SUITE_BTNEU}, {"bk", SUITE_BK},
                                    {"tt", SUITE_TT},         {"yaz", SUITE_YAZ},     {"kaufmn", SUITE_KAUFMN},
                                    {"bs2830", SUITE_BS2830}};

bool is_separator(char c) { return c == '/' || c == '\\' || c == ':' || c == ']'; }

}  // namespace

int summary_file_name(const char* cmd_file, char* out, int size) {
  if (size <= 0) return SUITE_OTHER;
  std::snprintf(out, size_t(size), "%s", cmd_file);
  int n = int(std::strlen(out));
  int base = n;
  while (base > 0 && !is_separator(out[base - 1])) base--;
  // The search for the dot starts at the file-name part, so dots in directory names stay.
  // "Suites/BT.EPD" becomes "Suites/bt.sum" with SUITE_BT.
  char* dot = std::strrchr(out + base, '.');
  if (dot) *dot = 0;
  for (char* p = out + base; *p; p++) *p = char(std::tolower(static_cast<unsigned char>(*p)));
  int kind = SUITE_OTHER;
  for (const KIND_NAME& k : kind_names)
    if (std::strcmp(out + base, k.name) == 0) kind = k.kind;
  size_t used = std::strlen(out);
  if (used < size_t(size)) std::snprintf(out + used, size_t(size) - used, ".sum");
  // With "bt.sum" as command file the result would be the same name, and writing the summary would
  // overwrite it; it becomes "bt.sum.sum".
  if (std::strcmp(out, cmd_file) == 0) std::snprintf(out, size_t(size), "%s.sum", cmd_file);
  return kind;
}

// Cuts x to two leading digits and interpolates with the rest. For 1234, x ends as 12 with d = 2,
// f = 34 and scale = 100, giving 30000 + 791 + 348 * 34 / 100 = 30909.
int64_t summary_log(int64_t x) {
  if (x <= 0) return 0;
  if (x <= 9) return P(10 * x);
  int d = 0;
  int64_t f = 0, scale = 1;
  while (x >= 100) {
    f += (x % 10) * scale;
    scale *= 10;
    x /= 10;
    d++;
  }
  return 10000 * (d + 1) + P(x) + (P(x + 1) - P(x)) * f / scale;
}

// Divisions round down. SUITE_YAZ with 10 points, limit 600 and time 150 gives 450 * 10 / 600 = 7;
// SUITE_TT with 10 points and 240 seconds gives 5 + 6 * 5 / 10 = 8.
int64_t solved_points(int kind, int64_t position_points, int64_t solve_time, int64_t abstimlimit) {
  if (solve_time < 0) solve_time = 0;
  if (kind == SUITE_YAZ) {
    if (abstimlimit <= 0) return position_points;
    int64_t p = (abstimlimit - solve_time) * position_points / abstimlimit;
    return p < 0 ? 0 : p > position_points ? position_points : p;
  }
  if (kind == SUITE_TT) {
    int64_t h = position_points / 2, m = solve_time / 60;
    return m < 10 ? h + (10 - m) * h / 10 : h;
  }
  if (kind == SUITE_BK) return 100;
  return position_points;
}

// Ranks 2, 3 and 4 give 50, 33 and 25 hundredths.
int64_t rank_points(int rank) { return rank >= 2 && rank <= 4 ? 100 / rank : 0; }

void enter_best_time(int64_t times[BEST_TIMES], int64_t t) {
  // Besides dropping slow times, this guarantees that the search below stops inside the array,
  // since the last entry is then larger than t.
  if (t >= times[BEST_TIMES - 1]) return;
  int at = 0;
  while (times[at] < t) at++;
  for (int k = BEST_TIMES - 1; k > at; k--) times[k] = times[k - 1];
  times[at] = t;
}

int64_t bs2830_elo(int64_t t) { return 2830 - (2 * t / 3) / 60 - t * t / 1742400; }
int64_t bs2830_k(int64_t t) { return 2830 - t * t / 1040400; }

int64_t bt_elo(int kind, int64_t t) { return (kind == SUITE_BTNEU ? 2630 : 2450) - 2 * (t / 60); }

// A tenfold time sum costs 200 points: for SUITE_BT with T = 10 and S = 1000 the result is 2430 -
// (30000 - 10000) / 50 = 2030.
int64_t kaufman_bt(int kind, int64_t t_points, int64_t s_seconds) {
  int64_t k = kind == SUITE_BTNEU ? 2610 : 2430;
  return k - (summary_log(s_seconds) - summary_log(t_points)) / 50;
}

// For 100 seconds this is 2875 - 20000 * 250 / 10000 = 2375.
int64_t kaufman_test(int64_t t_seconds) { return 2875 - summary_log(t_seconds) * 250 / 10000; }

int64_t percentage(int64_t points, int64_t possible) { return possible ? points * 100 / possible : 0; }
