/*
 * Defines the two stream pointers, both null at start, and forwards printf-style arguments to the
 * main log.
 */
#include "log_streams.h"

#include <cstdarg>

FILE* logfile;
FILE* trace_log;

void log_printf(const char* fmt, ...) {
  if (!logfile) return;
  va_list ap;
  va_start(ap, fmt);
  std::vfprintf(logfile, fmt, ap);
  va_end(ap);
}
