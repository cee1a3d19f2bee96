/*
 * Accepts a request to write the position and returns without writing.
 */
#include "position_file.h"

void write_position(const char*) {}
