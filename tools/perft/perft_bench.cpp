// Perft benchmark: start position depth 6 and Kiwipete depth 5 (or the depths given).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/data_files.h"
#include "perft_count.h"

int main(int argc, char** argv) {
  set_program_path(argv[0]);
  // atoi gives 0 for text that is no number, and perft counts a depth of 0 or less as one node.
  int start_depth = argc > 1 ? std::atoi(argv[1]) : 6;
  int kiwi_depth = argc > 2 ? std::atoi(argv[2]) : 5;
  struct Job {
    const char* name;
    const char* fen;
    int depth;
  } jobs[] = {
      {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", start_depth},
      {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", kiwi_depth},
  };
  // Has to precede the first perft_setup, and stays outside the timed part.
  perft_init();
  uint64_t total = 0;
  double seconds = 0;
  for (const Job& j : jobs) {
    std::string error, failure;
    // The position is set up before the clock starts, so the time covers the counting alone.
    if (!perft_setup(j.fen, error)) return 1;
    auto t0 = std::chrono::steady_clock::now();
    uint64_t n = perft(j.depth, PERFT_CHECKS{}, failure).nodes;
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("%-9s depth %d  nodes %llu  %.2f s  %.0f nps\n", j.name, j.depth, static_cast<unsigned long long>(n), s,
                n / (s > 0 ? s : 1e-9));
    total += n;
    seconds += s;
  }
  // The overall rate is all nodes over all seconds, so the longer job weighs more than in a mean
  // of two rates.
  std::printf("total     nodes %llu  %.2f s  %.0f nps\n", static_cast<unsigned long long>(total), seconds,
              total / (seconds > 0 ? seconds : 1e-9));
  return 0;
}
