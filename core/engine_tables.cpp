/*
 * Two start-up hooks with empty bodies; calling them changes no state.
 */
#include "engine_tables.h"

void init_bitset() {}
void init_hashmuster() {}
