// The engine's constant tables and position keys, built once per process.
#pragma once

// Builds the single-bit masks; runs before init_hashmuster.
void init_bitset();
// Builds every other table and loads the two small bitbases; ends the process without them.
void init_hashmuster();
