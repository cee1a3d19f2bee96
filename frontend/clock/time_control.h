// The engine's chess clock outside UCI mode: the periods of the time control, the budget of
// the next move and the bookkeeping after every engine move. Seconds unless named cs.
#pragma once

extern int abstimlimit;     // fixed seconds per move, 0 none
extern int move_limit;      // move number that ends the current period, 0 = all moves
extern int max_time;        // engine's time up to the end of the current period
extern int period_time;     // time added to max_time when a period ends
extern int move_limit2;     // moves of each further period, 0 = the rest of the game
extern int time_per_move;   // period_time / move_limit2 of the current period
extern int moves_expected;  // expected moves of a period that covers all moves
extern int reserve_moves;   // moves kept in reserve in every budget
extern int total_time;      // engine's used time
extern int operator_time;   // added to each move's used time; an increment is negative
extern int av_time;         // seconds budgeted for the next move
extern int ics_avtime;      // centiseconds budgeted for the next move
extern int own_clock_cs;    // the engine's remaining time as the interface reports it
extern int opp_clock_cs;    // the opponent's
extern int new_total_time;  // engine's clock total sent by an ICS, -1 none
extern int uci_movetime_cs; // fixed time of UCI "go movetime" in centiseconds, 0 none

// Books used seconds on the engine's clock and computes av_time and ics_avtime.
void compute_avtime(int used);
// Hands the budget of the next move to the search (allotted, remaining and fixed time).
void set_search_clock();
// The time bookkeeping after an engine move; real_secs is the move's wall-clock time.
void book_engine_move(int real_secs, long cpu_now_ms, long cpu_start_ms, long cpu_search_ms);
// Seconds from the start of the engine's move to the moment the best move was found.
int best_move_time();
// Whether the time-over message of this move is showing.
extern int time_over_shown;
