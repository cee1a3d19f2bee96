/*
 * Defines the machine description with its start values, one processor among them; sysinfo leaves
 * them unchanged.
 */
#include "machine_info.h"

char machine_name[32] = "?node?";
char processor_name[MACHINE_TEXT_SIZE] = "?HWNAME?";
char processor_family[32] = "?HW?";
char system_name[32] = "?opsys?";
char system_version[32] = "0.0";
int nt_family;
int processor_count = 1;
int smp_processors = 1;

void sysinfo() {}
