// The console configuration file "mirkol.cfg".
#pragma once

// Reads the saved settings. Not built yet: does nothing.
void read_config();
