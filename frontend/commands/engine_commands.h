// The engine commands: node limit, both sides, the hash tables on and off, the
// evaluation display, castling rights, the bell and the Fritz-mode reset.
#pragma once

void io_n();      // n: node limit
void io_beide();  // beide: the engine plays both sides for n moves
void io_beep();   // beep: the bell n times
void io_hash();   // hash: the main table on or off
void io_phash();  // phash: the pawn hash on or off
void io_p();      // p: the evaluation of the game position
void io_R();      // R: the castling rights
void io_reset();  // reset: the next game does the full set-up

// Shows and logs "what ein" or "what aus".
void show_switch(const char* what, int on);
