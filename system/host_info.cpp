/*
 * Asks the kernel for the machine's names and usable processors, copying text into caller buffers
 * with truncation to their size.
 */
#include "system/host_info.h"

#include <sched.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cstdio>

bool host_name(char* out, size_t size) {
  if (size == 0) return false;
  // Zero-filled and read one byte short, so the name is terminated even if gethostname cuts it.
  char name[256] = {};
  if (gethostname(name, sizeof name - 1) != 0 || !name[0]) return false;
  std::snprintf(out, size, "%s", name);
  return true;
}

bool system_names(char* sysname, char* release, char* machine, size_t size) {
  struct utsname u;
  if (uname(&u) != 0) return false;
  std::snprintf(sysname, size, "%s", u.sysname);
  std::snprintf(release, size, "%s", u.release);
  std::snprintf(machine, size, "%s", u.machine);
  return true;
}

int processor_total() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  // Reached when the affinity call fails, as it does where the kernel's mask is larger than
  // cpu_set_t.
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? int(n) : 1;
}
