// Test-only switches for the A/B match tool: each turns one search or evaluation feature off.
// They are read once at start from the environment variable MIRKOL_ABLATE (names separated by
// commas, see test_switches.cpp); without it nothing is off and every test is one load.
#pragma once

enum TEST_SWITCH : unsigned {
  TS_NULLMOVE = 1u << 0,    // null move
  TS_NULLVERIFY = 1u << 1,  // null-move verification with few pieces
  TS_THREAT = 1u << 2,      // threat extension after a failed null move
  TS_RAZOR = 1u << 3,       // razoring at depth 1
  TS_DELTA = 1u << 4,       // delta pruning of quiescence captures
  TS_QCHECKS = 1u << 5,     // quiet checks in the quiescence
  TS_KILLERS = 1u << 6,     // killer moves
  TS_HISTORY = 1u << 7,     // history counters
  TS_LATEMOVES = 1u << 8,   // late-move pruning (and the move cap of the probe)
  TS_LAZYEVAL = 1u << 9,    // lazy exit of the evaluation
  TS_LAZYQS = 1u << 10,     // material-only stand pat of the quiescence
  TS_ASPIRATION = 1u << 11, // aspiration window at the root
  TS_EASYMOVE = 1u << 12,   // easy move
  TS_EXTCHECK = 1u << 13,   // check extensions
  TS_EXTRECAP = 1u << 14,   // recapture extension
  TS_EXTPAWN = 1u << 15,    // pawn-move and pawn-ending extensions
  TS_EXTSINGLE = 1u << 16,  // single-reply extension
  TS_HASHCUT = 1u << 17,    // cuts and bounds from the transposition table (its move stays)
};

extern unsigned test_switches_off;

inline bool feature_off(unsigned f) { return test_switches_off & f; }

// Reads MIRKOL_ABLATE; an unknown name is reported on standard error and ignored.
void read_test_switches();
