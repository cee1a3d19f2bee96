// The end of a game: the draw test, the result texts and the choice whether another game follows.
#pragma once

// Shows the result of the game and decides whether another one follows (quit_program).
void end_of_game();
// The game-level draw test: 1 when the game is drawn (Partieende set), else 0.
int draw_test();
// Prints this game's ICS result line once.
void report_ics_result();
// The work when a game is left: summary totals, the EPD answer, the main log closed.
void finish_game();
