// The engine program's display operations.
#pragma once

// Switch flags of the console display.
extern int flip;     // BD, flip: board shown from Black's side
extern int swmusik;  // m: bell after the engine's move
extern int swmono;

// Fills the display slots (and decides, once, whether the console screen is drawn).
void install_display_hooks();
// Clears the console screen unless a protocol mode is active.
void io_clear_screen();
// Draws the whole screen again: board, clocks, the prompt and the keys typed after it.
void redraw_screen();
// The console ponder search's keys: the screen drawn again after a stop, the opponent's
// running clock, and the typed keys gathered; true when the line was ended or input ended.
bool console_ponder_keys();
