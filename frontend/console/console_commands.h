// Small console commands: the board's glyphs, a shell command, the documentation viewer,
// corrections of the clocks and the move number, and a fresh screen.
#pragma once

constexpr int SYS_COMMAND_MAX = 126;  // characters of a shell command line
constexpr int PATCH_MAX_MINUTES = 5999;
constexpr int PATCH_MAX_MOVE = 9999;

void io_grafik();  // grafik: the board with figures on a UTF-8 terminal, or letters
void io_sys();     // sys: one command line through the shell, at the console only
void io_doku();    // doku: "docshow mirkol" through the shell, at the console only
void io_patch();   // patch: the used times and the number of the first move
void io_bd();      // bd: screen cleared, board and clocks drawn again
