// One-time process set-up, the tablebase start, the banner, the farewell and the handlers
// that run when the process ends.
#pragma once

void init_env();
void intro();
void goodbye();
void exit_handler();
void crash_handler(int sig);
