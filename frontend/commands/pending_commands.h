// The game commands of the command table that need no module of their own, and the UCI rows
// whose handlers live with the UCI driver.
#pragma once

// Complete handlers.
void io_quit();      // q, quit, uit
void io_new();       // AN, new
void io_go();        // go, G, SP
void io_ignore();    // draw, xboard, random, bogus
void io_remis();
void io_resign();
void io_ihistory();  // ihistory

// UCI rows.
void io_debug();
void io_isready();
void io_position();
void io_setoption();
void io_stop();

