// The move picker: the next move to try at the current ply, generated in stages.
#pragma once

// Returns the move-list index of the next move (marked tried, mvi set), or -1 when the node
// has no further move.
int SELECT();
