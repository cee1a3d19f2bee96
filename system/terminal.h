// The terminal on standard input at the console: key mode (keys one at a time, without echo,
// while a search runs) and the terminal put back on every way the program ends.
#pragma once

// Lets this program use key mode when standard input is a terminal. Programs that never call
// it read their input as it comes and leave the terminal alone.
void terminal_keys_enable();
// True when key mode may be used: enabled and standard input a terminal.
bool terminal_keys();
// Key mode: canonical input and echo off (signals, output processing and CR to NL kept), one
// byte a read. Saves the modes in force first. Does nothing when already on or not usable.
void key_mode_enter();
// The modes saved on entry back. Does nothing when key mode is off.
void key_mode_leave();
bool key_mode_on();
// The next key: 0..255; DEL and the erase character give 8; ESC followed at once by '[' or
// 'O' (a cursor or function key) is read up to its final byte and gives 0; -1 at the end.
int terminal_read_key();
// Puts the terminal back: the saved modes when key mode is on, and in the screen form normal
// video, the cursor shown and put below the screen (once until the screen is drawn again after
// a stop). Safe in a signal handler; key mode stays marked on.
void terminal_restore();
// At the console: SIGINT, SIGQUIT and SIGHUP put the terminal back, run on_end and end the
// program as their default does; SIGTSTP puts the terminal back and stops; SIGCONT enters key
// mode again when it was on and asks for a redraw.
void install_terminal_signals(void (*on_end)());
// True once after the program was continued: the screen has to be drawn again.
bool terminal_take_redraw();
