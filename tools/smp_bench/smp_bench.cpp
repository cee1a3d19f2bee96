// Two-process speed: MirkolUCI driven over pipes on the bench positions, once with one search
// process and once with two. Per position: "Clear Hash", the position, "go depth D"; the time
// from "go" to "bestmove" (median of the rounds) and the nodes of the last info line (both
// processes summed). Prints t1/t2 and the nps ratio, and whether the speed gates hold on an
// idle enough machine.
//
// Usage: smp_bench [DEPTH [ROUNDS]]   (default 10 and 3)

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/data_files.h"
#include "bench_positions.h"
#include "system/host_info.h"
#include "uci_pipe.h"

namespace {

// run starts an engine in a temporary directory, times every bench position over several rounds
// and appends one median Result per position. main calls it with one process and then with two, so
// entry i of both vectors belongs to the same position. The sums of these medians give the ratios,
// which are judged only if the machine was idle enough and the shortest position took long enough.
constexpr int LINE_WAIT_MS = 600000;
constexpr double GATE_NPS = 1.6;
constexpr double GATE_TIME = 1.0;
constexpr double GATE_MIN_SECONDS = 1.0;
constexpr double GATE_IDLE_CORES = 2.0;

using Clock = std::chrono::steady_clock;

struct Result {
  double seconds;  // median
  long nodes;      // of the median round
};

// On false, out may hold just the positions finished before the failure.
bool run(int processes, int depth, int rounds, const std::string& engine, std::vector<Result>& out) {
  char dir_template[] = "/tmp/smp_bench_XXXXXX";
  const char* dir = mkdtemp(dir_template);
  if (!dir) return false;
  bool ok = true;
  {
    // The inner block ends this object's life before its directory is removed.
    UciPipe e(engine, dir, LINE_WAIT_MS);
    e.send("uci\n");
    ok = e.until("uciok");
    e.send("setoption name Hash value 64\nsetoption name OwnBook value false\nsetoption name SMP Processes value " +
           std::to_string(processes) + "\nisready\n");
    ok = ok && e.until("readyok");
    for (const char* fen : bench_positions) {
      std::vector<std::pair<double, long>> times;
      for (int r = 0; r < rounds && ok; r++) {
        e.send(std::string("setoption name Clear Hash\nposition fen ") + fen + "\nisready\n");
        // Waiting here keeps the clearing of the hash and the position set-up out of the timed
        // part.
        ok = e.until("readyok");
        long nodes = 0;
        auto t0 = Clock::now();
        e.send("go depth " + std::to_string(depth) + "\n");
        ok = ok && e.until("bestmove", &nodes);
        times.push_back({std::chrono::duration<double>(Clock::now() - t0).count(), nodes});
      }
      // A failed round leaves times incomplete, so no median is taken from it.
      if (!ok) break;
      // Pairs sort by time first, and each node count stays with its round. Three rounds give
      // index 1; an even count gives the upper of the two middle ones, such as index 2 of 4.
      std::sort(times.begin(), times.end());
      out.push_back({times[times.size() / 2].first, times[times.size() / 2].second});
    }
    e.send("quit\n");
  }
  std::filesystem::remove_all(dir);
  return ok;
}

// Takes the first figure, the one-minute average, and yields 0 when the file cannot be read.
double load_average() {
  std::ifstream f("/proc/loadavg");
  double load = 0;
  f >> load;
  return load;
}

}  // namespace

int main(int argc, char** argv) {
  set_program_path(argv[0]);
  // Writing to an engine that has exited would otherwise end this program by signal; now the write
  // returns an error.
  signal(SIGPIPE, SIG_IGN);
  int depth = argc > 1 ? std::atoi(argv[1]) : 10;
  int rounds = argc > 2 ? std::atoi(argv[2]) : 3;
  if (depth < 1 || depth > 40) depth = 10;
  if (rounds < 1 || rounds > 99) rounds = 3;
  std::string engine = std::filesystem::absolute(std::string(program_dir) + "MirkolUCI").string();
  double idle = processor_total() - load_average();
  std::vector<Result> one, two;
  if (!run(1, depth, rounds, engine, one) || !run(2, depth, rounds, engine, two)) {
    std::fprintf(stderr, "smp_bench: the engine did not answer\n");
    return 2;
  }
  // The lower of the readings before and after counts, so load that arrived during the runs is
  // noticed too.
  idle = std::min(idle, processor_total() - load_average());
  std::printf("%-4s %9s %12s %9s %12s %6s %6s\n", "pos", "t1 s", "nodes1", "t2 s", "nodes2", "t1/t2", "n2/n1");
  double t1 = 0, t2 = 0, shortest = 1e9;
  long n1 = 0, n2 = 0;
  for (size_t i = 0; i < one.size(); i++) {
    std::printf("%-4zu %9.2f %12ld %9.2f %12ld %6.2f %6.2f\n", i + 1, one[i].seconds, one[i].nodes, two[i].seconds,
                two[i].nodes, one[i].seconds / std::max(two[i].seconds, 1e-9),
                double(two[i].nodes) / double(std::max(one[i].nodes, 1L)));
    t1 += one[i].seconds;
    t2 += two[i].seconds;
    n1 += one[i].nodes;
    n2 += two[i].nodes;
    shortest = std::min(shortest, one[i].seconds);
  }
  double nps1 = n1 / std::max(t1, 1e-9), nps2 = n2 / std::max(t2, 1e-9);
  std::printf("total t1 %.2f s, t2 %.2f s, t1/t2 %.2f; nps1 %.0f, nps2 %.0f, nps2/nps1 %.2f (depth %d, %d rounds)\n", t1,
              t2, t1 / std::max(t2, 1e-9), nps1, nps2, nps2 / std::max(nps1, 1e-9), depth, rounds);
  if (idle < GATE_IDLE_CORES || shortest < GATE_MIN_SECONDS) {
    std::printf("gates not applied: %.1f idle cores, shortest position %.2f s at one process\n", idle, shortest);
    return 0;
  }
  // With nps1 at 1000000, nps2 must reach 1600000, and the two-process total time may not exceed
  // the other.
  bool pass = nps2 >= GATE_NPS * nps1 && t1 / t2 >= GATE_TIME;
  std::printf("gates %s: nps2 >= %.1f x nps1, t1/t2 >= %.1f\n", pass ? "hold" : "FAIL", GATE_NPS, GATE_TIME);
  return pass ? 0 : 1;
}
