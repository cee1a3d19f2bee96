/*
 * Defines the run-mode flags, which are all zero at program start.
 */
#include "base/run_flags.h"

int protocol_mode, uci_mode, fritz_mode, swquiet;
