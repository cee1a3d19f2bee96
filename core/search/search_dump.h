// The search dump written after a crash.
#pragma once

#include <cstdio>

void dump_search(FILE* stream);
