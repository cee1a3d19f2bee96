// Run-mode flags that the core reads: which protocol drives the program.
#pragma once

extern int protocol_mode;  // a line protocol drives the program (UCI, xboard/ICS, Fritz)
extern int uci_mode;       // UCI mode, always with protocol_mode
extern int fritz_mode;     // Fritz mode, a variant of the xboard mode; also the switch "fritz"
extern int swquiet;        // the console display shows nothing; also the switch "swquiet"
