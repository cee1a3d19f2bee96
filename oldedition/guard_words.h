// The guard words: the area behind the move list, filled with 0xAFFE before every engine search
// and checked after it, so that an overrun of the move list ends the program with its trace.
#pragma once

#include <cstdint>

constexpr uint16_t AFFE = 0xAFFE;

// Fills every guard word with AFFE.
void fill_affe();
// Checks the guard words in order; at the first changed one it logs the word's address, value
// and byte offset and ends the program with exit code -1.
void check_affe();
