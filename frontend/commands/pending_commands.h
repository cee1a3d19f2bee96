// The game commands of the command table that need no module of their own.
#pragma once

void io_quit();      // q, quit, uit
void io_new();       // AN, new
void io_go();        // go, G, SP
void io_ignore();    // draw, xboard, random, bogus
void io_remis();
void io_resign();
void io_ihistory();  // ihistory
