/*
 * Storage starts zeroed, so the slots below ply 0 name the empty move.
 */
#include "search_data.h"

int mvi_store[PLY_ROOM_BELOW + PLY_SLOTS + 1];
int srchm[PLY_SLOTS + 1];
int legal_count[PLY_SLOTS + 1];
int bestv[PLY_SLOTS + 1];
int beta[PLY_SLOTS + 1];
int hash_value[PLY_SLOTS + 1];
int hash_found[PLY_SLOTS + 1];
int iteration;

int swcheckxt = 1;
int fchklv = -2;
int fdsplv = -8;
