// The UCI driver as the game driver and the go command see it.
#pragma once

// The handshake at the first game's set-up in UCI mode: identification, options, settings
// up to the first "isready"; then the input thread is created.
void uci_init();
// The UCI part of "go": the limits and the time budget of the next search, from ics_line.
void uci_go();
