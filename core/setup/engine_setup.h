// The engine's set-up: every table the search and the evaluation read.
#pragma once

// Builds every table but the single-bit masks and loads the two small bitbases; ends the
// process without them. init_bitset runs first.
void init_hashmuster();
