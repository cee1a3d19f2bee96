// Time bench: how closely MirkolUCI keeps the time of a search. Drives the engine over pipes, as
// an interface does, and times each "go" to its "bestmove" line on the bench positions in turn.
// With a fixed move time it prints the overrun (time taken minus movetime) and how many searches
// passed the goal (1 % of movetime, at least 10 ms); with a clock, the time each move took and
// the largest share of the clock.
//
// Usage: time_bench [MOVETIME_MS [SEARCHES [ENGINE]]]          (default 1000 ms, 100 searches)
//        time_bench clock OWN_MS INC_MS [SEARCHES [ENGINE]]

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/data_files.h"
#include "bench_positions.h"
#include "uci_pipe.h"

namespace {

constexpr int LINE_WAIT_MS = 120000;
using Clock = std::chrono::steady_clock;

struct Spread {
  double min, median, p99, max;
};

Spread spread_of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  size_t p99 = (99 * n + 99) / 100;  // the 99th percentile: the ceil(0.99 n)-th smallest
  return {v.front(), v[n / 2], v[std::min(n, std::max<size_t>(p99, 1)) - 1], v.back()};
}

// Runs the searches; the milliseconds from each go line to its bestmove.
bool run(const std::string& engine, const std::string& go, int searches, std::vector<double>& ms) {
  char dir_template[] = "/tmp/time_bench_XXXXXX";
  const char* dir = mkdtemp(dir_template);
  if (!dir) return false;
  bool ok;
  {
    UciPipe e(engine, dir, LINE_WAIT_MS);
    e.send("uci\n");
    ok = e.until("uciok");
    e.send("setoption name OwnBook value false\nisready\n");
    ok = ok && e.until("readyok");
    constexpr int positions = sizeof bench_positions / sizeof bench_positions[0];
    for (int i = 0; i < searches && ok; i++) {
      e.send(std::string("position fen ") + bench_positions[i % positions] + "\nisready\n");
      ok = e.until("readyok");
      auto t0 = Clock::now();
      e.send(go + "\n");
      ok = ok && e.until("bestmove");
      ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    e.send("quit\n");
  }
  std::filesystem::remove_all(dir);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  set_program_path(argv[0]);
  signal(SIGPIPE, SIG_IGN);
  bool clock = argc > 1 && std::strcmp(argv[1], "clock") == 0;
  int a = clock ? 2 : 1;  // first argument after the mode
  int movetime = 1000, own = 0, inc = 0;
  if (clock) {
    if (argc < 4) {
      std::fprintf(stderr, "usage: time_bench clock OWN_MS INC_MS [SEARCHES [ENGINE]]\n");
      return 2;
    }
    own = std::atoi(argv[2]);
    inc = std::atoi(argv[3]);
    a = 4;
  } else if (argc > 1) {
    movetime = std::atoi(argv[1]);
    a = 2;
  }
  int searches = argc > a ? std::atoi(argv[a]) : 100;
  std::string engine = argc > a + 1 ? argv[a + 1] : std::string(program_dir) + "MirkolUCI";
  engine = std::filesystem::absolute(engine).string();
  if (movetime < 1 || own < 0 || inc < 0 || searches < 1) {
    std::fprintf(stderr, "time_bench: bad arguments\n");
    return 2;
  }
  std::string go = clock ? "go wtime " + std::to_string(own) + " btime " + std::to_string(own) + " winc " +
                               std::to_string(inc) + " binc " + std::to_string(inc)
                         : "go movetime " + std::to_string(movetime);
  std::vector<double> ms;
  if (!run(engine, go, searches, ms)) {
    std::fprintf(stderr, "time_bench: the engine did not answer\n");
    return 1;
  }
  if (clock) {
    Spread s = spread_of(ms);
    std::printf("%s: %d searches, ms taken min %.1f median %.1f 99th %.1f max %.1f; largest share of the clock %.1f %%\n",
                go.c_str(), searches, s.min, s.median, s.p99, s.max, 100.0 * s.max / std::max(own, 1));
    return s.max < own ? 0 : 1;
  }
  std::vector<double> over;
  for (double t : ms) over.push_back(t - movetime);
  Spread s = spread_of(over);
  double goal = std::max(movetime / 100.0, 10.0);
  long passed = std::count_if(over.begin(), over.end(), [&](double o) { return o > goal; });
  std::printf("%s: %d searches, overrun ms min %.1f median %.1f 99th %.1f max %.1f; %ld over the goal of %.0f ms\n",
              go.c_str(), searches, s.min, s.median, s.p99, s.max, passed, goal);
  return passed ? 1 : 0;
}
