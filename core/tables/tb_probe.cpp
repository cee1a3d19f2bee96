#include "tables/tb_probe.h"

int probe_egtb(int, int, int*) { return 0; }
