// The two log streams that every module writes to.
#pragma once

#include <cstdarg>
#include <cstdio>

extern FILE* logfile;    // main log, unbuffered; the null device when logging is off
extern FILE* trace_log;  // start-up trace "mirk.log" when MIRKLOG is set, else the null device
// Writes the search state to a stream before a fatal exit; set by the search, null without one.
extern void (*fatal_dump)(FILE* stream);

// Writes to the main log; nothing while logfile is null.
void log_printf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Writes to f; nothing while f is null.
void stream_printf(FILE* f, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void stream_vprintf(FILE* f, const char* fmt, va_list ap) __attribute__((format(printf, 2, 0)));
