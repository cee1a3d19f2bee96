// The set-up at the start of every game: logs, the rc file, one-time work, the book, the
// hash tables, the initial position and the files of the command line.
#pragma once

// Sets the game up; false when there is no game (the command line's EPD file failed).
bool setup_game();
