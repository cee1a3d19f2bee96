// The engine program's display operations.
#pragma once

// Fills the display slots for the run mode.
void install_display_hooks();
// Clears the console unless a protocol mode is active.
void io_clear_screen();
