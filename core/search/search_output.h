// The search's reports: UCI info lines, xboard thinking lines, log progress and statistics.
#pragma once

#include <cstdio>

#include "tables/tb_probe.h"  // tbhits, ntb_probes

extern int post;        // thinking output in the line modes
extern int logall;      // progress lines also go to the log
extern int ucidebug;    // UCI protocol lines are logged
extern int tb_root_flag, tb_root_value;  // the root value comes from the tablebases
extern long eval_normal, eval_lazy, eval_pruned, eval_special;  // evaluation counts
extern int multipv_rank;                  // rank of the root move being reported

// Clock text: "  %2ld:%02ld" below an hour, else "%ld:%02ld:%02ld"; out holds 24 bytes.
void timestr(long seconds, char* out);
int get_hashfull();
// Nodes per second since the search began: node_count x 1000 / milliseconds, 0 before the first.
int nodes_per_second(long node_count);
void format_info_nodes(char* out, int size);
void uci_info_nodes();
void uci_info_pv();
void xboard_post();
void print_progress(FILE* stream, char event);
void print_search_stats(FILE* stream);
// An edition's own lines of the search statistics (after the hash table's line); null: none.
extern void (*search_stats_extra)(FILE* stream);
