/*
 * Gives the TREE_COUNT macros' counters their single definition.
 */
#include "base/tree_stats.h"

#ifdef MIRKOL_TREE_STATS
// Static storage starts every counter at zero.
TREE_STATS tree_stats;
#endif
