// The end of a UCI search that finished before the interface let it end.
#pragma once

// A ponder search ended by itself: waits for the line that ends the pondering ("ponderhit",
// "stop" or any other command, which is then pending). "isready" and "debug" are answered on
// the way. The end of input ends the program.
void uci_wait_ponder_line();
// An infinite search ended by itself: reads lines until "stop"; another command ends the wait
// and is pending.
void uci_wait_for_stop();
