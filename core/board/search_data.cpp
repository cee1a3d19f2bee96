/*
 * Holds the search's per-ply arrays and settings as plain globals, which start at zero where no
 * value is given.
 */
#include "board/search_data.h"

// mvi points four entries in, so mvi[-1] is mvi_store[3], still inside the array.
int mvi_store[PLY_ROOM_BELOW + PLY_ARRAY];
int srchm[PLY_ARRAY];
int nmoves[PLY_ARRAY];
int alpha[PLY_ARRAY];
int beta[PLY_ARRAY];
int ubeta[PLY_ARRAY];
int bestv[PLY_ARRAY];
int bstmv[PLY_ARRAY];
int research[PLY_ARRAY];
MOVE PV[PLY_ARRAY][PLY_ARRAY];
int PV_len[PLY_ARRAY];
MOVE killr[PLY_ARRAY], killr2[PLY_ARRAY];
uint32_t history[2][64][64];
int histscore[2000];

HASH_ENTRY* hashslots[PLY_ARRAY][MAX_PROBES];
int hashidx[PLY_ARRAY];
MOVE hashmv[PLY_ARRAY];
int movecap[PLY_ARRAY];
int smprand[PLY_ARRAY];
int nullok;
int nonull;

int iteration;
int maxply = MAX_PLY;
int max_it = MAX_PLY;
int maxposval;
int inpb;
int smp_index;
int smp_processes;

int swcheckxt = 1;
int fchklv = -2;
int fdsplv = -8;
