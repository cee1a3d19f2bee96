// The search's reports: UCI info lines, xboard thinking lines, log progress and statistics.
#pragma once

#include <cstdio>

#include "base/types.h"
#include "tables/tb_probe.h"  // tbhits, ntb_probes

extern int post;        // thinking output in the line modes
extern int logall;      // progress lines also go to the log
extern int ucidebug;    // UCI protocol lines are logged
extern int tb_root_flag, tb_root_value;  // the root value comes from the tablebases

// The evaluations of the search: full EVALU8 runs, its lazy exits, quiescence stand pats on the
// material alone, and the special evaluators.
struct EVAL_COUNTS {
  long normal, lazy, pruned, special;
};
EVAL_COUNTS eval_counts();
void clear_eval_counts();

// Clock text: "  %2ld:%02ld" below an hour, else "%ld:%02ld:%02ld"; out holds 24 bytes.
void timestr(long seconds, char* out);
int get_hashfull();
// Nodes per second since the search began: node_count x 1000 / milliseconds, 0 before the first.
int nodes_per_second(long node_count);
void format_info_nodes(char* out, int size);
void uci_info_nodes();
// The UCI line of the best root move; with several variations, every rank's line in rank order.
void uci_info_pv();
// Several variations: one text per rank (list position 1 .. 8) of the root move that owns it.
void multipv_clear();
// The text of the rank: its value (a bound when outside lo .. hi) and its line from the root.
void multipv_store(int rank, int value, int lo, int hi, const MOVE* line, int length);
// The root move at position from moved up to position to: the texts between move down by one.
void multipv_move_text(int from, int to);
void xboard_post();
void print_progress(FILE* stream, char event);
void print_search_stats(FILE* stream);
// An edition's own lines of the search statistics (after the hash table's line); null: none.
extern void (*search_stats_extra)(FILE* stream);
