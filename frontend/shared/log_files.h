// The names of the main log and the loss log, and opening the main log and the trace log.
#pragma once

#include "shared/run_mode.h"

extern char write_drive[NAME_SIZE];    // WRITE_DRIVE, or ""
extern char logfile_name[NAME_SIZE];   // main log of this game
extern char lossfile_name[NAME_SIZE];  // copy of the main log after a lost ICS game
extern int swlogfile;                  // the main log is written

// The main log's name; in UCI mode the first free number from partie_nr on (partie_nr set to it).
void name_logfile();
// (Re)opens the main log: logfile_name when logging is on, else the null device. Unbuffered.
void open_logfile();
// Closes the main log; the null device takes its place.
void close_logfile();
// The first "mirkloss.%03d" that does not exist.
void choose_lossfile();
// The start-up trace: "mirk.log" appended when MIRKLOG is set, else the null device.
void open_trace_log();
void close_trace_log();
// Writes to the start-up trace.
void trace_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
