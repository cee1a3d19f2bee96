// The older edition's mate scale, in which the database step scores its moves: the side mated
// at ply p (root 0) scores 64 (p + 1) - 32767, so a mate in n is worth 32767 - 128 n.
#pragma once

#include "base/edition.h"
#include "base/types.h"

constexpr VALUE OLD_ZV = ZV;             // mate at the root
constexpr VALUE OLD_MATE_PLY = OLD_CONSOLE_VALUES.mate_step;  // a mate one ply later is worth this much less
constexpr VALUE OLD_MATE_TEXT = OLD_CONSOLE_VALUES.mate_range;  // value texts read mates from here
constexpr VALUE OLD_WIN_UNIT = 64;       // a database win in n moves scores (64 - n) x 64

// Score of the side mated at ply p.
constexpr VALUE old_mated_at_ply(int p) { return OLD_MATE_PLY * (p + OLD_CONSOLE_VALUES.mate_offset) - OLD_ZV; }
// Score of the side that mates in n moves / is mated in n moves.
constexpr VALUE old_mate_in(int n) { return -old_mated_at_ply(2 * n - 1); }
constexpr VALUE old_mated_in(int n) { return old_mated_at_ply(2 * n); }
// Score of a database win in n moves (n from 1 to 63).
constexpr VALUE old_win_in(int n) { return (64 - n) * OLD_WIN_UNIT; }

static_assert(old_mate_in(1) == 32767 - 128, "mate in one");
static_assert(old_mated_in(1) == -(32703 - 128), "mated in one");
