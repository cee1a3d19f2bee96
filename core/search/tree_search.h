// The tree below one root move: negamax alpha-beta as one loop over the per-ply arrays.
#pragma once

extern int polling;          // the search polls during this search
extern long next_poll;       // node count of the next poll
extern long poll_interval;   // nodes between polls
extern long null_verifications;
extern int tree_fresh;       // the next call of search_tree starts a new tree
extern int stopped_ply;      // where a poll result left the tree: the ply about to make a move
extern int stopped_list_end; // and the end of the move list there

// Searches the subtree of the root move made last (window of ply 1 set). Returns 0 when it is
// finished (value in bestv[1]), else the poll's result; then the tree can be resumed: with
// tree_fresh clear the next call goes on at stopped_ply, once the moves down to it are made.
int search_tree();
// The poll of the current mode.
int poll_search();
