// The description of the machine that logs, listings and greetings name.
#pragma once

constexpr int MACHINE_TEXT_SIZE = 64;

extern char machine_name[32];
extern char processor_name[MACHINE_TEXT_SIZE];
extern char processor_family[32];
extern char system_name[32];
extern char system_version[32];
extern int nt_family;        // the system can run the search worker
extern int processor_count;
extern int smp_processors;   // copied from processor_count at every game set-up

// Fills the description. Not built yet: the texts keep their defaults.
void sysinfo();
