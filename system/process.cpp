/*
 * Sleeps through usleep, which takes microseconds, and narrows getpid to int.
 */
#include "system/process.h"

#include <unistd.h>

void sleep_ms(int ms) { usleep(useconds_t(ms) * 1000); }

int current_process_id() { return int(getpid()); }
