// The time and node limits of the current search, set by the time control and the protocols.
#pragma once

#include <cstdint>

extern int time_control_on;    // the engine's clock runs for this search
extern int allotted_time;      // time for this move: seconds at the console, centiseconds in a protocol
extern int extratime;          // extension or cut of the allotted time, same unit
extern int remaining_time;     // clock time left, same unit
extern int cnt_moves;          // moves left to the time control
extern int increment;          // Fischer increment per move, same unit
extern int fixed_time;         // fixed time per move (seconds at the console, cs in a protocol), 0 none
extern int64_t node_minimum;   // nodes searched at least before the time stops the search
extern int64_t node_limit;     // stop after this many nodes, 0 none
extern int autoana;            // analysis mode: no stop by time
extern int swre;               // switches A, MZ, force: the engine answers automatically
extern int kvarmode;           // number of principal variations
extern int mate_search;        // searching for a mate in maxply plies
extern int last_value;         // value of the previous search (kept by the engine's move)
extern int pbfreq;             // poll frequency divisor while pondering

// Test suites.
extern int best_found_time;       // calendar seconds when the current best root move was found
extern int best_found_iteration;  // the iteration it was found in
extern int swz;                   // switch z: show the time the best move was found
extern int swshorttest;           // switch shorttest: a solution kept for two iterations ends the search
extern int stop_at_solution;      // the search ends as soon as the test solution is its best move
