// The analysis of an EPD position: " ce " with the score and " pv " with the root line.
#pragma once

constexpr int EPD_ANSWER_SIZE = 4096 + 1024;  // a position line of 4095 characters with its analysis

// Appends " ce <score>; pv <moves in SAN>;" to line (EPD_ANSWER_SIZE bytes); uses and changes
// the game position.
void append_ce_pv(char* line);
// After a game from the command line's EPD file with exactly one move: its first line gets the
// analysis; the other lines of the file stay as they are.
void write_epd_answer();
