// Tree statistics: searches positions depth by depth from cleared tables and prints, for each
// depth, the tree's size, how often every extension, reduction and pruning rule fired, the hash
// and cut rates, and the nodes per ply. Built only with the option MIRKOL_TREE_STATS.
//
//   tree_stats [-hash MB] [-fen FEN] [-file FENS] [-plies] [-roots] FIRST LAST
// Without -fen the search bench's positions are searched and their counts summed. MIRKOL_ABLATE
// switches rules off as in the engine.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/data_files.h"
#include "base/move_text.h"
#include "base/test_switches.h"
#include "base/tree_stats.h"
#include "board/board.h"
#include "board/search_data.h"
#include "eval/evaluate.h"
#include "perft_count.h"
#include "search/hash_table.h"
#include "search/learn_file.h"
#include "search/search_driver.h"
#include "search/search_root.h"
#include "search/tree_search.h"
#include "bench_positions.h"
#include "system/process.h"

namespace {

// A table row comes from running search_to on every position at one depth and merging the counts
// with add. search_to starts each search from a cleared hash and history, and leaves its best move
// and node figures in the variables below, which main must read before the next search overwrites
// them. The first table is printed while the depths finish; the others come from the stored rows
// at the end. Steps between depths rely on before and best_before, which are indexed like fens.
bool show_roots;
// The last search: its best move, the nodes of its last iteration and of the best move in it.
MOVE last_best;
long long last_iteration_nodes, last_best_nodes;

// A rule that was never probed has b = 0 and shows 0.0 instead of dividing by zero.
double pct(long long a, long long b) { return b > 0 ? 100.0 * double(a) / double(b) : 0.0; }

// The pointer carries no length, so a must have TREE_STATS_PLIES entries.
long long sum(const long long* a) {
  long long s = 0;
  for (int i = 0; i < TREE_STATS_PLIES; i++) s += a[i];
  return s;
}

void add(TREE_STATS& to, const TREE_STATS& from) {
  // max_ply is a maximum and not a sum, so it is worked out before the loop below adds it like any
  // other field. Depths 12 and 15 would become 27 there, and the last line puts 15 back.
  long long deepest = from.max_ply > to.max_ply ? from.max_ply : to.max_ply;
  auto* t = reinterpret_cast<long long*>(&to);
  auto* f = reinterpret_cast<const long long*>(&from);
  // Walks the whole struct as a row of long long, so a new counter of that type is summed without
  // a change here, while a member of another type would break the walk.
  for (size_t i = 0; i < sizeof(TREE_STATS) / sizeof(long long); i++) t[i] += f[i];
  to.max_ply = deepest;
}

// One search of the set-up position to the depth; the counts of that search.
TREE_STATS search_to(const char* fen, int depth, long& nodes_out) {
  std::string error;
  if (!perft_setup(fen, error)) {
    std::fprintf(stderr, "bad position: %s\n", fen);
    std::exit(1);
  }
  clear_hash();
  init_history();
  std::memset(&tree_stats, 0, sizeof tree_stats);
  // This counter is not cleared here, so its value from before the search is kept and subtracted
  // afterwards.
  long verifications = null_verifications;
  // The limit is one above the wanted depth: depth 8 sets 9.
  max_it = depth + 1;
  search();
  if (show_roots) {
    std::printf("root moves after depth %d (value, nodes of the last iteration):", depth);
    // The root moves occupy entries 1 to lndx[1] - 1, and root_records uses the same index.
    for (int i = 1; i < lndx[1]; i++) {
      char text[8] = "-";
      coord_text(movelist[i], text);
      std::printf(" %s %d %u", text, root_records[i].value, root_records[i].nodes_iteration);
    }
    std::printf("\n");
  }
  // The search clears the evaluation counters at its start.
  tree_stats.evals = eval_count;
  tree_stats.lazy_eval = lazy_count;
  tree_stats.lazy_qs = pruned_count;
  tree_stats.null_verify = null_verifications - verifications;
  nodes_out = nodes;
  // Clears bits 12 to 15, so moves that differ only there compare as the same best move in main.
  last_best = movelist[1] & 0xffff0fffu;
  last_iteration_nodes = 0;
  // Entry 1 is taken as the best move, so its nodes set against this sum tell how much went to the
  // other root moves.
  for (int i = 1; i < lndx[1]; i++) last_iteration_nodes += root_records[i].nodes_iteration;
  last_best_nodes = root_records[1].nodes_iteration;
  return tree_stats;
}

}  // namespace

int main(int argc, char** argv) {
  set_program_path(argv[0]);
  int hash_mb = 64;
  bool plies = false;
  std::vector<std::string> fens;
  int a = 1;
  // Options end at the first word without a leading dash. An option that needs a value but stands
  // last falls through to the break, leaves one word and so ends in the usage message.
  for (; a < argc && argv[a][0] == '-'; a++) {
    if (!std::strcmp(argv[a], "-hash") && a + 1 < argc) hash_mb = std::atoi(argv[++a]);
    else if (!std::strcmp(argv[a], "-fen") && a + 1 < argc) fens.push_back(argv[++a]);
    else if (!std::strcmp(argv[a], "-file") && a + 1 < argc) {
      std::FILE* in = std::fopen(argv[++a], "r");
      if (!in) {
        std::fprintf(stderr, "cannot read %s\n", argv[a]);
        return 2;
      }
      char line[256];
      while (std::fgets(line, sizeof line, in)) {
        // strcspn stops at a carriage return, a line feed or the closing zero, so both line
        // endings and an unfinished last line work.
        line[std::strcspn(line, "\r\n")] = 0;
        if (line[0] && line[0] != '#') fens.push_back(line);
      }
      std::fclose(in);
    }
    else if (!std::strcmp(argv[a], "-plies")) plies = true;
    else if (!std::strcmp(argv[a], "-roots")) show_roots = true;
    else break;
  }
  if (argc - a != 2) {
    std::fprintf(stderr, "usage: tree_stats [-hash MB] [-fen FEN] [-file FENS] [-plies] [-roots] FIRST LAST\n");
    return 2;
  }
  int first = std::atoi(argv[a]), last = std::atoi(argv[a + 1]);
  // After the clamping, a LAST below FIRST searches nothing and prints only the table headings.
  if (first < 1) first = 1;
  if (last > 40) last = 40;
  // Also applies when a -file held nothing but blank and # lines.
  if (fens.empty())
    for (const char* f : bench_positions) fens.emplace_back(f);
  read_test_switches();
  perft_init();
  ParentPid = current_process_id();
  // Megabytes are multiplied by 1024, so the default 64 is passed as 65536.
  HashConfig(hash_mb * 1024);

  std::vector<TREE_STATS> rows;
  std::vector<long> totals;
  // Zero means that no shallower search exists yet, so the first depth gives no step.
  std::vector<long> before(fens.size(), 0);
  std::vector<MOVE> best_before(fens.size(), 0);
  std::vector<std::string> jumps;
  long previous = 0;
  std::printf("| depth | nodes | x | step (geo. mean) | steps >= x5 | quiesc. %% | max ply | hash hit %% | hash cut %% | "
              "cut 1st %% | hash mv cut %% | all nodes | re-search |\n"
              "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (int d = first; d <= last; d++) {
    TREE_STATS t{};
    long total = 0;
    double log_steps = 0;
    int steps = 0, big = 0;
    for (size_t k = 0; k < fens.size(); k++) {
      long n = 0;
      add(t, search_to(fens[k].c_str(), d, n));
      total += n;
      if (before[k] > 0 && n > 0) {
        double r = double(n) / double(before[k]);
        // Summing logarithms gives the geometric mean when the row is printed: steps of 2 and 8
        // average to 4, not 5.
        log_steps += std::log(r);
        steps++;
        big += r >= 5.0;
        if (r >= 5.0) {
          char line[160];
          // The last_ variables still describe position k here. With 1000 nodes in the last
          // iteration and 700 of them on the best move, the share printed is 30.
          std::snprintf(line, sizeof line, "| %d | %zu | %.1f | %s | %.0f |", d, k + 1, r,
                        last_best == best_before[k] ? "no" : "yes",
                        pct(last_iteration_nodes - last_best_nodes, last_iteration_nodes));
          jumps.push_back(line);
        }
      }
      // Replaced only after the comparison above, since these become the values of the depth
      // before in the next row.
      before[k] = n;
      best_before[k] = last_best;
    }
    rows.push_back(t);
    totals.push_back(total);
    long long entered = sum(t.nodes);
    // The growth factor and the mean step show 0.0 while there is nothing to compare with, as in
    // the first row.
    std::printf("| %d | %ld | %.1f | %.2f | %d/%d | %.1f | %lld | %.1f | %.1f | %.1f | %.1f | %lld | %lld |\n", d, total,
                previous ? double(total) / double(previous) : 0.0, steps ? std::exp(log_steps / steps) : 0.0, big,
                steps, pct(sum(t.qnodes), entered), t.max_ply,
                pct(t.hash_hits, t.hash_probes), pct(t.hash_cuts, t.hash_probes), pct(t.cut_first, t.cut_nodes),
                pct(t.hash_move_cuts, t.cut_nodes), t.all_nodes, t.research);
    // Deeper rows can take long, so each is pushed out at once even when the output goes to a file
    // or pipe.
    std::fflush(stdout);
    previous = total;
  }

  if (!jumps.empty()) {
    std::printf("\nSteps of x5 or more: the position (1 = first), whether the best move changed from the depth "
                "before, and the share of the last iteration's nodes spent on the other root moves:\n\n"
                "| depth | position | step | new best | others %% |\n|---|---|---|---|---|\n");
    for (const std::string& j : jumps) std::printf("%s\n", j.c_str());
  }
  std::printf("\nHash at depth > 0 (%% of probes; hash moves: available at depth > 0, tried at any depth, cut):\n\n"
              "| depth | probes | hit %% | cut %% | hash moves | tried | cuts by them |\n|---|---|---|---|---|---|---|\n");
  // One row was stored per depth in rising order, so row i belongs to depth first + i; the tables
  // below count the same way.
  for (size_t i = 0; i < rows.size(); i++) {
    const TREE_STATS& t = rows[i];
    std::printf("| %d | %lld | %.1f | %.1f | %lld | %lld | %lld |\n", first + int(i), t.full_probes,
                pct(t.full_hits, t.full_probes), pct(t.full_cuts, t.full_probes), t.hash_move_avail, t.hash_move_tried,
                t.hash_move_cuts);
  }
  std::printf("\nExtensions (counts):\n\n| depth | check | contact | contact->2 | boxed | recapture | pawn 7th | "
              "passer | kpkp push | pawn ending | single | king capt. | threat | underpromo | q-check deeper |\n"
              "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (size_t i = 0; i < rows.size(); i++) {
    const TREE_STATS& t = rows[i];
    std::printf("| %d | %lld | %lld | %lld | %lld | %lld | %lld | %lld | %lld | %lld | %lld | %lld | %lld | %lld | %lld |\n",
                first + int(i), t.ext_check, t.ext_contact, t.ext_contact_to2, t.ext_boxed, t.ext_recapture,
                t.ext_pawn_rank, t.ext_passer, t.ext_kpkp_push, t.ext_pawn_ending, t.ext_single, t.ext_king, t.threat,
                t.underpromotion, t.qcheck_deeper);
  }
  std::printf("\nReductions and pruning (counts):\n\n| depth | null tried | null -4 | null cut | null fail | "
              "verify | razor | late moves | move cap | delta pruned | delta kept | stand pat | stand-pat cut | "
              "lazy qs | lazy eval / evals | q-checks gen. | repetitions |\n"
              "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  for (size_t i = 0; i < rows.size(); i++) {
    const TREE_STATS& t = rows[i];
    std::printf("| %d | %lld | %lld | %lld | %lld | %lld | %lld | %lld | %lld | %lld | %lld | %lld | %lld | %lld | "
                "%lld / %lld | %lld | %lld |\n",
                first + int(i), t.null_tried, t.null_deep, t.null_cut, t.null_fail, t.null_verify, t.razor,
                t.late_prune, t.movecap_prune, t.delta_pruned, t.delta_kept, t.stand_pat, t.stand_pat_cut, t.lazy_qs,
                t.lazy_eval, t.evals, t.qchecks_generated, t.repetitions);
  }
  if (plies) {
    std::printf("\nNodes by ply (quiescence share %%, x: extended makes, t: threat extensions):\n\n");
    for (size_t i = 0; i < rows.size(); i++) {
      const TREE_STATS& t = rows[i];
      std::printf("depth %d:", first + int(i));
      // The second test keeps p inside the per-ply arrays should max_ply be larger.
      for (int p = 1; p <= t.max_ply && p < TREE_STATS_PLIES; p++)
        std::printf(" %d:%lld(%.0f%%,x%lld,t%lld)", p, t.nodes[p], pct(t.qnodes[p], t.nodes[p]), t.extended[p],
                    t.threat_at[p]);
      std::printf("\n");
    }
  }
  free_hashtabs();
  return 0;
}
