/*
 * Counts the processors from the scheduler's affinity mask, with sysconf as fallback and 1 as the
 * floor.
 */
#include "system/processors.h"

#include <sched.h>
#include <unistd.h>

int system_processor_count() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? int(n) : 1;
}

int system_nt_family() { return 1; }
