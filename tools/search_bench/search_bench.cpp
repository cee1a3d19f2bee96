// Search benchmark: a fixed set of positions searched to a fixed depth from cleared tables.
// Prints nodes, time and nodes per second per position and the total (the node total is the
// search's signature).

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/data_files.h"
#include "base/move_text.h"
#include "board/board.h"
#include "board/search_data.h"
#include "perft_count.h"
#include "search/hash_table.h"
#include "search/search_driver.h"
#include "search/search_limits.h"
#include "system/process.h"

namespace {
const char* const positions[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "rnbqkb1r/pp1p1ppp/4pn2/2p5/2PP4/2N5/PP2PPPP/R1BQKBNR w KQkq - 0 4",
    "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8",
    "2rq1rk1/pb1nbppp/1p2pn2/2pp4/3P4/1P1BPN2/PBQN1PPP/2R2RK1 w - - 0 12",
    "r2q1rk1/1b1nbppp/p2ppn2/1p6/3NP3/1BN1BP2/PPPQ2PP/2KR3R w - - 0 12",
    "8/5pk1/6p1/p1r4p/P2R3P/6P1/5PK1/8 w - - 0 40",
};
}  // namespace

int main(int argc, char** argv) {
  set_program_path(argv[0]);
  int depth = argc > 1 ? std::atoi(argv[1]) : 8;
  if (depth < 1 || depth > 40) depth = 8;
  perft_init();
  ParentPid = current_process_id();
  HashConfig(65536);
  long total = 0;
  double seconds = 0;
  for (const char* fen : positions) {
    std::string error;
    if (!perft_setup(fen, error)) {
      std::fprintf(stderr, "bad position: %s\n", fen);
      return 1;
    }
    clear_hash();
    for (auto& side : history)
      for (auto& from : side)
        for (auto& h : from) h = 8;
    max_it = depth + 1;
    auto t0 = std::chrono::steady_clock::now();
    int i = search();
    double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    char move[6] = "-";
    if (i > 0) coord_text(movelist[i], move);
    std::printf("%-6s %6d %10ld nodes %7.2f s %9.0f nps  %s\n", move, bestv[0], nodes, s, nodes / (s > 0 ? s : 1e-9),
                fen);
    total += nodes;
    seconds += s;
  }
  std::printf("total %ld nodes %.2f s %.0f nps (depth %d)\n", total, seconds, total / (seconds > 0 ? seconds : 1e-9),
              depth);
  free_hashtabs();
  return 0;
}
