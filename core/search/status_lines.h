// The search status lines that the polls show: the console's lines of both search processes
// and the UCI "Debug PV" lines. The front end draws them; until it fills the hooks (and always
// in the worker) they do nothing.
#pragma once

struct STATUS_LINE_HOOKS {
  void (*console)();  // the console form; returns at once in the protocol modes
  void (*uci)();      // the UCI form; returns at once unless the option Debug PV is on
};

extern STATUS_LINE_HOOKS status_line_hooks;
