/*
 * Opens no summary: open_summary logs and returns null, the rest does nothing.
 */
#include "test_summary.h"

#include "base/log_streams.h"

FILE* summary_file;
int position_number;

FILE* open_summary() {
  log_printf("open_summary: no test-suite summary yet\n");
  return nullptr;
}

void summary_position_line() {}

void summary_totals() {}
