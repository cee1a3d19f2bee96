/*
 * Sends printf-style output to a log stream; both variadic functions end in stream_vprintf, whose
 * null test lets callers write before a log is open.
 */
#include "base/log_streams.h"

#include <cstdarg>

FILE* logfile;
FILE* trace_log;
void (*fatal_dump)(FILE* stream);

void log_printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  stream_vprintf(logfile, fmt, ap);
  va_end(ap);
}

void stream_printf(FILE* f, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  stream_vprintf(f, fmt, ap);
  va_end(ap);
}

void stream_vprintf(FILE* f, const char* fmt, va_list ap) {
  if (f) std::vfprintf(f, fmt, ap);
}
