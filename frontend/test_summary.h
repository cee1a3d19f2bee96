// The test-suite summary as the game driver and the engine's move see it.
#pragma once

#include <cstdio>

extern FILE* summary_file;  // none while no summary is open
extern int position_number;

// Opens the summary; none when it cannot be opened. Not built yet: always none.
FILE* open_summary();
// The line of the position just played.
void summary_position_line();
// The totals when the game is left; closes the summary.
void summary_totals();
