// The index of a position in a database table, the value of a position, and the probe of the
// reader's board and of an engine board.
#pragma once

#include <cstdint>

#include "eg_tables.h"
#include "eg_types.h"

constexpr int EG_NO_PAIR = 462;       // eg_kpair of a pair that cannot occur
constexpr int64_t EG_NO_INDEX = -1;   // the index squares give no entry of the table

extern int16_t eg_ksym[64];      // by White king: k | q << 4 | d << 6
extern int16_t eg_sqsym[1024];   // by d << 6 | q << 8 | square: new square | next d << 6
extern int16_t eg_kpair[1024];   // by k << 6 | Black king's square: king-pair number or 462
extern int8_t eg_fmirror[64];    // the square mirrored across the d/e line
extern int64_t eg_pos_index;     // the index of the last lookup, EG_NO_INDEX when there is none

// The value of the reader's board for its side to move.
EG_VALUE eg_probe();
// The value of the position the last match set, in this table.
EG_VALUE eg_lookup(etab* t);
// eg_pos_index for a table without pawn / with one pawn, from the index squares.
void eg_index();
void eg_index_pawn();
// Combining values: eg_minval passes over 990; in eg_maxval 990 wins.
EG_VALUE eg_minval(EG_VALUE best, EG_VALUE v);
EG_VALUE eg_maxval(EG_VALUE best, EG_VALUE v);
// The engine board's men (a1 = 0, codes 1-12) into the record's squares; then its side.
void eg_convboard(EG_POSITION& out, const uint8_t* board_squares, int side);
// The value of the engine board with Black to move; sets up the tables once.
EG_VALUE eg_boardvalue(const uint8_t* board_squares);
