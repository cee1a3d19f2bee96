// The interface's edit mode: the words of the position up to ".".
#pragma once

// Reads the words and tests the position; true with an accepted position in board (the side
// to move flipped when the other king stood in check), else "Error  in ics edit".
bool read_interface_edit();
