// The command handlers and switch routines of the command table. Most belong to modules that
// are not there yet and only say so; the game commands of this module are complete.
#pragma once

// Complete handlers.
void io_quit();      // q, quit, uit
void io_new();       // AN, new
void io_go();        // go, G, SP
void io_ignore();    // draw, xboard, random, bogus
void io_remis();
void io_resign();
void io_ihistory();  // ihistory

// Handlers that report that their feature is not available yet.
void io_bd();
void io_debug();
void io_grafik();
void io_isready();
void io_patch();
void io_position();
void io_setoption();
void io_stop();
void io_sys();

