// The UCI "position" line: the game record rebuilt from a start position and a move list, and
// the test whether the interface began a new game or a new position.
#pragma once

extern int last_match_end;  // match_end after the previous position line

// Resets the game to the standard start position.
void MirkolSetStartPosition();
// Resets the game to the position of a FEN text; false (game unchanged) when the text is bad.
bool MirkolSetPosition(const char* fen);
// Command "position".
void io_position();
