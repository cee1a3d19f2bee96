// The description of the machine that logs, listings, the board header and greetings name.
#pragma once

constexpr int MACHINE_TEXT_SIZE = 64;

extern char machine_name[32];                   // NODE, else the host name
extern char processor_name[MACHINE_TEXT_SIZE];  // PROZESSOR, else "PC"
extern char processor_family[32];               // "386" with PROZESSOR, else from the machine type
extern char system_name[32];                    // the system's name ("Linux")
extern char system_version[32];                 // major.minor of its release
extern int nt_family;        // the system can run the search worker
extern int processor_count;  // processors the engine may use (kept when PROZESSOR is set)
extern int smp_processors;   // copied from processor_count at every game set-up

// Fills the description, once, in the first game's set-up.
void sysinfo();
// The "%d.%d" of a release text ("6.1.0-18-amd64" gives "6.1"); "0.0" when it has none.
void release_version(const char* release, char* out, int size);
// The processor family of a machine type: i386 and i486 as named, i586, i686 and x86_64 as
// "i586", anything else "???".
const char* family_of_machine(const char* machine);
