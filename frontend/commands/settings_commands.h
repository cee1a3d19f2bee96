// Console commands that change settings or act on the whole game: pbfreq, nicht, nur, the help
// listing, DR (printer output) and spiegel (mirror the game).
#pragma once

#include "base/types.h"

void io_pbfreq();
void io_nicht();
void io_nur();
void io_help();  // ?, help, Hilfe, hilfe, H
void io_printer();  // DR
void io_spiegel();
// Mirrors a position (ranks and colours swapped, the other side to move) and its move.
void mirror_position(BOARD* pos, MOVE* m);
