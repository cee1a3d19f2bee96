// The two log streams that every module writes to.
#pragma once

#include <cstdio>

extern FILE* logfile;    // main log, unbuffered; the null device when logging is off
extern FILE* trace_log;  // start-up trace "mirk.log" when MIRKLOG is set, else the null device

// Writes to the main log; nothing while logfile is null.
void log_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
