// Counters of the search tree for the tree_stats tool: how often each extension, reduction and
// pruning rule fires, nodes per ply, cuts. They exist only in a build configured with the option
// MIRKOL_TREE_STATS; otherwise every TREE_COUNT is empty and the engine pays nothing.
#pragma once

#ifdef MIRKOL_TREE_STATS

constexpr int TREE_STATS_PLIES = 64;

struct TREE_STATS {
  long long nodes[TREE_STATS_PLIES];   // nodes entered, by ply
  long long qnodes[TREE_STATS_PLIES];  // of them with a remaining depth of 0 or less
  long long extended[TREE_STATS_PLIES];  // makes that raised the new node's depth, by its ply
  long long threat_at[TREE_STATS_PLIES];  // threat extensions, by the extended node's ply
  long long max_ply;
  // Extensions of make.
  long long ext_king, ext_check, ext_contact, ext_contact_to2, ext_boxed, ext_recapture, ext_pawn_ending,
      ext_kpkp_push, ext_pawn_rank, ext_passer, ext_single, underpromotion;
  long long qcheck_deeper, qcheck_level;  // quiescence check level lowered, or set anew
  // The tree walk.
  long long threat, null_tried, null_deep, null_cut, null_fail, research;
  long long null_verify;  // read from the search's own counter after the search
  long long cut_nodes, cut_first, cut_later, all_nodes;  // full-depth nodes by their result
  long long hash_probes, hash_hits, hash_cuts, hash_move_cuts, hash_move_tried;
  long long full_probes, full_hits, full_cuts, hash_move_avail;  // the same at depth > 0
  long long repetitions;
  // The move picker and the evaluation.
  long long razor, late_prune, movecap_prune, delta_pruned, delta_kept, stand_pat, stand_pat_cut, qchecks_generated;
  long long lazy_qs, lazy_eval, evals;  // read from the evaluation's own counters after the search
};

extern TREE_STATS tree_stats;

#define TREE_COUNT(field) (++tree_stats.field)
#define TREE_COUNT_PLY(field, p) (++tree_stats.field[(p) < TREE_STATS_PLIES ? (p) : TREE_STATS_PLIES - 1])
#define TREE_MAX_PLY(p) (tree_stats.max_ply = (p) > tree_stats.max_ply ? (p) : tree_stats.max_ply)

#else

#define TREE_COUNT(field) ((void)0)
#define TREE_COUNT_PLY(field, p) ((void)0)
#define TREE_MAX_PLY(p) ((void)0)

#endif
