// This process: its id, and waiting.
#pragma once

// Sleeps ms milliseconds.
void sleep_ms(int ms);
// The operating system's id of this process.
int current_process_id();
