/*
 * Collects the names of the machine, processor and system into fixed buffers, with the environment
 * variables NODE and PROZESSOR taking precedence over what the system reports. Each text has a
 * placeholder that stays when its source gives nothing. Outside names pass through take_name,
 * because they end up in printed lines.
 */
#include "shared/machine_info.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shared/screen_text.h"
#include "system/host_info.h"

char machine_name[32] = "?node?";
char processor_name[MACHINE_TEXT_SIZE] = "?HWNAME?";
char processor_family[32] = "?HW?";
char system_name[32] = "?opsys?";
char system_version[32] = "0.0";
int nt_family;
int processor_count = 1;
int smp_processors = 1;

namespace {

// A name from the environment or the system: cut to the buffer, control bytes made '?' (a line
// end would add a line to the greeting), never a UTF-8 sequence cut in two.
void take_name(char* out, int size, const char* value) {
  // The byte size also serves as the cell limit; a cell takes at least one byte, so the buffer is
  // what ends the copy.
  safe_text(out, size_t(size), value, size, '?');
}

}  // namespace

void release_version(const char* release, char* out, int size) {
  int major = 0, minor = 0;
  // Both numbers must be read: "6" alone converts one and gives "0.0".
  if (std::sscanf(release, "%d.%d", &major, &minor) != 2 || major < 0 || minor < 0) major = minor = 0;
  std::snprintf(out, size_t(size), "%d.%d", major, minor);
}

const char* family_of_machine(const char* machine) {
  if (std::strcmp(machine, "i386") == 0) return "i386";
  if (std::strcmp(machine, "i486") == 0) return "i486";
  if (std::strcmp(machine, "i586") == 0 || std::strcmp(machine, "i686") == 0 || std::strcmp(machine, "x86_64") == 0)
    return "i586";
  return "???";
}

void sysinfo() {
  // The placeholders are written again so that a repeated call does not keep texts from the one
  // before.
  std::snprintf(machine_name, sizeof machine_name, "?node?");
  std::snprintf(processor_name, sizeof processor_name, "?HWNAME?");
  std::snprintf(processor_family, sizeof processor_family, "?HW?");
  std::snprintf(system_name, sizeof system_name, "?opsys?");
  std::snprintf(system_version, sizeof system_version, "0.0");
  nt_family = 1;  // the worker runs on every system of ours

  char sysname[128], release[128], machine[128];
  if (system_names(sysname, release, machine, sizeof sysname)) {
    take_name(system_name, sizeof system_name, sysname);
    release_version(release, system_version, sizeof system_version);
  } else {
    machine[0] = 0;
  }
  char host[256];
  // NODE counts as soon as it exists: set but empty, it gives an empty name and the host is not
  // asked.
  if (const char* node = std::getenv("NODE")) take_name(machine_name, sizeof machine_name, node);
  else if (host_name(host, sizeof host)) take_name(machine_name, sizeof machine_name, host);

  const char* cpu = std::getenv("PROZESSOR");
  take_name(processor_name, sizeof processor_name, cpu ? cpu : "PC");
  // With PROZESSOR set, the return comes before processor_count is assigned, so the count keeps
  // its value.
  if (cpu) {
    std::snprintf(processor_family, sizeof processor_family, "386");
    return;
  }
  std::snprintf(processor_family, sizeof processor_family, "%s", family_of_machine(machine));
  processor_count = processor_total();
}
