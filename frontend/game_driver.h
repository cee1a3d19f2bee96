// The game driver: one game from set-up to its end.
#pragma once

extern int leave_game;  // the game is left ("quit", "new")

void play_game();
void end_of_game();
