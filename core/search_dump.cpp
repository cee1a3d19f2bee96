/*
 * Writes one marker line to the caller's stream.
 */
#include "search_dump.h"

void dump_search(FILE* stream) { std::fputs("MIRKOL-SEARCH-DUMP:\n", stream); }
