/*
 * Gives the search's limits and switches their storage and start values; those without an
 * initialiser begin at zero.
 */
#include "search/search_limits.h"

int time_control_on;
int allotted_time;
int extratime;
int remaining_time;
int cnt_moves;
int increment;
int fixed_time;
int64_t node_minimum;
int64_t node_limit;
int autoana;
int swre = 1;
int kvarmode = 1;
int mate_search;
int last_value;
int pbfreq = 2;
int best_found_time;
int best_found_iteration;
int swz = 1;
int swshorttest;
int stop_at_solution;
