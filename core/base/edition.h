// The edition the program runs as: MirkolUCI or the older console edition msmirkol. main chooses
// it once, first thing; afterwards everything reads the values below and nothing changes them.
#pragma once

#include "base/types.h"

enum : int { EDITION_MIRKOLUCI = 0, EDITION_OLD_CONSOLE = 1 };

// What differs between the editions in the core, as plain numbers.
struct EDITION_VALUES {
  int edition;            // EDITION_MIRKOLUCI or EDITION_OLD_CONSOLE
  VALUE mate_step;        // a mate one ply later is worth this much less: 1 | 64
  VALUE mate_offset;      // the side mated at ply p scores mate_step * (p + mate_offset) - ZV: 0 | 1
  VALUE mate_range;       // |v| from here on is a mate score: 32512 | 16384
  VALUE tb_mate_above;    // a table value beyond this is a distance to mate: 32639 | 16383
  int promo_bishop_term;  // a promoted second bishop of one square colour costs 128
  int picker_reads_mark;  // the move picker prunes a node the hash probe marked
  int named_hash_section; // the transposition table lies in the named shared section
};

inline constexpr EDITION_VALUES MIRKOLUCI_VALUES = {EDITION_MIRKOLUCI, 1, 0, 32512, 32639, 0, 1, 1};
inline constexpr EDITION_VALUES OLD_CONSOLE_VALUES = {EDITION_OLD_CONSOLE, 64, 1, 16384, 16383, 1, 0, 0};

namespace edition_detail {
extern EDITION_VALUES values;
}
// The edition's values; read-only.
inline constexpr const EDITION_VALUES& EDITION = edition_detail::values;

// Sets the edition's values; main calls it once before anything else.
void choose_edition(int edition);

constexpr VALUE ZV = 32767;  // the bound of every value; mates count down from it

// Score of the side mated at ply p (root 0).
inline VALUE mated_at_ply(int p) { return EDITION.mate_step * (p + EDITION.mate_offset) - ZV; }
inline bool is_mate_value(VALUE v) { return v >= EDITION.mate_range || v <= -EDITION.mate_range; }
// Moves to the mate of a winning (v >= mate_range) and of a losing mate score.
inline int mate_moves_won(VALUE v) { return (ZV - v + 1 - EDITION.mate_offset) / (2 * EDITION.mate_step); }
inline int mate_moves_lost(VALUE v) { return (ZV + v) / (2 * EDITION.mate_step); }

// Files both editions share (learning file, hash dump) hold values on MirkolUCI's scale: a mate
// measured in plies from the entry's own position. These convert a table value to it and back.
VALUE value_to_shared_scale(VALUE v);
VALUE value_from_shared_scale(VALUE v);
