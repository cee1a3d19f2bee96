// The UCI "go" line: the limits and the time budget of the next search.
#pragma once

// The clock budget of one move from the interface's clocks (milliseconds).
struct UciBudget {
  int movestogo;     // moves assumed to the next time control
  int av_time;       // seconds per move
  int maxzgz_cs;     // longest time of the move, centiseconds
  int ics_avtime;    // centiseconds per move
  int own_clock_cs;  // the engine's remaining-time budget
  int opp_clock_cs;
};

// The budget for own and opp milliseconds left, inc the own increment, movestogo 0 = unknown.
UciBudget uci_budget(int own_ms, int opp_ms, int inc_ms, int movestogo);
