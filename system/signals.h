// Signal handling.
#pragma once

using SIGNAL_HANDLER = void (*)(int);

void install_signal(int sig, SIGNAL_HANDLER handler);
void ignore_signal(int sig);
void default_signal(int sig);
// Raises the signal in this process.
void raise_signal(int sig);
// Takes sig on a thread of its own: the signal is blocked here (and in threads started from
// here later) and a waiting thread calls handler(sig) in ordinary thread context, where stdio
// and the heap are safe. Call it before other threads start or have them block sig.
bool handle_signal_in_thread(int sig, SIGNAL_HANDLER handler);
// Blocks, in the calling thread, every signal that is not the report of a fault of its own.
void block_async_signals();
