// The game driver: games one after the other, and one game from set-up to its end.
#pragma once

// Plays games one after the other until the program is to end, then says goodbye.
void play_games();
// Plays one game; returns when the game is left.
void play_game();
