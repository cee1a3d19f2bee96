// What the operating system says about the machine.
#pragma once

#include <cstddef>

// The host name; false when the system gives none.
bool host_name(char* out, size_t size);
// The system's name, release and machine type (uname); false when the call fails.
bool system_names(char* sysname, char* release, char* machine, size_t size);
// Processors this process may run on (its affinity), else those online; at least 1.
int processor_total();
