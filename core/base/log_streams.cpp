#include "base/log_streams.h"

#include <cstdarg>

FILE* logfile;
FILE* trace_log;
void (*fatal_dump)(FILE* stream);

void log_printf(const char* fmt, ...) {
  if (!logfile) return;
  va_list ap;
  va_start(ap, fmt);
  std::vfprintf(logfile, fmt, ap);
  va_end(ap);
}
