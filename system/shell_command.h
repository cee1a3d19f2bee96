// Running a command line through the shell, as the user typed it.
#pragma once

// Runs the command line with /bin/sh -c and waits for it, as system() does (interrupt and
// quit ignored meanwhile), but the shell inherits only standard input, output and error.
// Returns the wait status, or -1 when the shell could not be started.
int run_shell_command(const char* command);
