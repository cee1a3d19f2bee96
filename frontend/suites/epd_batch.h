// Batch EPD analysis: every position of an EPD file searched as a fresh game, each line written
// again with the engine's move, depth, value and line appended.
#pragma once

// Command epdpfga.
void io_epdpfga();
