// What the machine offers the search: its processors.
#pragma once

// Processors this process may run on (its affinity), else the processors online; at least 1.
int system_processor_count();
// 1: the system can run a second search process (every Linux system can).
int system_nt_family();
