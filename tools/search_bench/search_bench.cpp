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
#include "search/learn_file.h"
#include "search/search_driver.h"
#include "search/search_limits.h"
#include "bench_positions.h"
#include "system/process.h"

int main(int argc, char** argv) {
  set_program_path(argv[0]);
  int depth = argc > 1 ? std::atoi(argv[1]) : 8;
  if (depth < 1 || depth > 40) depth = 8;
  perft_init();
  ParentPid = current_process_id();
  HashConfig(65536);
  long total = 0;
  double seconds = 0;
  for (const char* fen : bench_positions) {
    std::string error;
    if (!perft_setup(fen, error)) {
      std::fprintf(stderr, "bad position: %s\n", fen);
      return 1;
    }
    clear_hash();
    init_history();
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
