/*
 * Starts both hooks on an empty function, so callers need no null test.
 */
#include "search/status_lines.h"

namespace {
void no_lines() {}
}  // namespace

STATUS_LINE_HOOKS status_line_hooks = {no_lines, no_lines};
