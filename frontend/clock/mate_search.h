// The mate search: a search for a mate in a number of moves without a clock, its depth kept in
// step with the game, and the command ms.
#pragma once

// Searches for a mate in the given number of moves, without a clock.
void begin_mate_search(int moves);
// Back to the normal evaluator and depth.
void end_mate_search();
// Both depth limits one ply less (after a move) or more.
void mate_search_step(int plies);
// Command ms: mate search in n moves, 0 ends it.
void io_ms();
