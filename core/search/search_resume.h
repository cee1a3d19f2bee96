// A console ponder search interrupted by a typed line: its state is kept, so that the search
// can go on where it stood once the expected move was played.
#pragma once

// Keeps the state of the search a poll has just interrupted (the board is back at the root):
// the tree stood at ply (0: in the root loop) with the move list ending at list_end.
void keep_interrupted_search(int ply, int list_end);
// Puts the kept per-ply arrays and move list back and remakes the moves down to the kept ply,
// when the kept state fits the search board as init_db built it (the same root position, game
// ply and hash table); false (the board at the root) otherwise. The kept state is used up.
bool restore_interrupted_search();
void drop_interrupted_search();
