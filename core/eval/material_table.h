// The special-material table that calc_matbal consults.
#pragma once

// Fills the increments, limits and the special-material table; draw rows take fcntmp as it is now.
void init_matbal();
