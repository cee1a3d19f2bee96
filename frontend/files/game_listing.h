// The game listing.
#pragma once

// Writes the current game as a listing ("xboard.lst" in the protocol modes, else "mirkol.lst").
void list_game();
