// Signal handling.
#pragma once

using SIGNAL_HANDLER = void (*)(int);

void install_signal(int sig, SIGNAL_HANDLER handler);
void ignore_signal(int sig);
void default_signal(int sig);
// Raises the signal in this process.
void raise_signal(int sig);
