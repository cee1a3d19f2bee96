#include "search/search_vars.h"

int window = 22;
int poswin = 448;
int maxzgz = 3600;

int swnojmtk = 0;
int swhistory = 1;
int swquendrill = 1;
int inter = 1;
int swrfpv;
int permbrain;
