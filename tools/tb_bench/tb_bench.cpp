// Tablebase benchmark: four-men endgames whose captures reach the three-men tables, each
// searched to a fixed depth from cleared tables with the tablebases off and on. Prints nodes,
// milliseconds, nodes per second and tablebase hits.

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
#include "system/process.h"
#include "tables/tb_probe.h"
#include "tables/tbkit.h"

namespace {

struct Position {
  const char* name;
  const char* fen;
};
const Position positions[] = {
    {"KQKR", "8/8/8/4k3/8/8/2r5/K2Q4 w - - 0 1"},  {"KRKN", "8/8/8/3kn3/8/8/8/K3R3 w - - 0 1"},
    {"KRKB", "8/8/8/3kb3/8/8/8/K3R3 w - - 0 1"},   {"KRKP", "8/8/8/8/3k4/8/2p5/K6R w - - 0 1"},
    {"KQKP", "8/8/8/8/8/2k5/1p6/4K2Q w - - 0 1"},  {"KPKP", "8/8/8/2k5/3p4/8/3P4/3K4 w - - 0 1"},
};

// Also serves as the running sum in main, where only nodes, ms and hits are filled.
struct Run {
  long nodes = 0;
  double ms = 0;
  long hits = 0;
  std::string move;
  int value = 0;
};

Run run(const char* fen, int depth, bool tables) {
  std::string error;
  if (!perft_setup(fen, error)) {
    std::fprintf(stderr, "bad position: %s\n", fen);
    std::exit(1);
  }
  tb_use = tables ? 1 : 0;
  // Without clearing, the run with tables would start from the hash entries and history of the run
  // without them, and the two couldn't be compared.
  clear_hash();
  init_history();
  max_it = depth + 1;
  auto t0 = std::chrono::steady_clock::now();
  int i = search();
  Run r;
  r.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  // nodes and tbhits are globals, so they are copied before the next position is searched.
  r.nodes = nodes;
  r.hits = tbhits;
  char move[6] = "-";
  // search returns an index into movelist; at 0 or below there is no move to show and the dash
  // stays.
  if (i > 0) coord_text(movelist[i], move);
  r.move = move;
  r.value = bestv[0];
  return r;
}

// The time is in milliseconds: 5000 nodes in 20 ms make 250,000 per second. The tiny divisor
// avoids dividing by zero.
double nps(const Run& r) { return r.nodes / (r.ms > 0 ? r.ms / 1000 : 1e-9); }

}  // namespace

int main(int argc, char** argv) {
  set_program_path(argv[0]);
  int depth = argc > 1 ? std::atoi(argv[1]) : 14;
  // Text that is no number becomes 0 in atoi and so ends up at the default too.
  if (depth < 1 || depth > 40) depth = 14;
  const char* dir = argc > 2 ? argv[2] : "/usr/share/gaviotatb/gtb4";
  perft_init();
  ParentPid = current_process_id();
  HashConfig(65536);
  tb_men = tb_register(dir);
  std::printf("%d-men tables in %s, depth %d\n", tb_men, dir, depth);
  std::printf("%-5s %-6s %6s %10s %8s %9s %9s\n", "", "tables", "move", "nodes", "ms", "nps", "tbhits");
  // Indexed by on: 0 sums the runs without tables, 1 those with them.
  Run total[2];
  for (const Position& p : positions) {
    for (int on = 0; on < 2; on++) {
      // With no tables registered the second run would only repeat the first, so it is left out
      // and the "on" total stays at zero.
      if (on && tb_men == 0) continue;
      Run r = run(p.fen, depth, on);
      std::printf("%-5s %-6s %6s %10ld %8.0f %9.0f %9ld\n", p.name, on ? "on" : "off", r.move.c_str(), r.nodes, r.ms,
                  nps(r), r.hits);
      total[on].nodes += r.nodes;
      total[on].ms += r.ms;
      total[on].hits += r.hits;
    }
  }
  for (int on = 0; on < 2; on++)
    std::printf("total %-6s %6s %10ld %8.0f %9.0f %9ld\n", on ? "on" : "off", "", total[on].nodes, total[on].ms,
                nps(total[on]), total[on].hits);
  free_hashtabs();
  return 0;
}
