// Position files.
#pragma once

// Writes the current position; with a name silently. Not built yet: does nothing.
void write_position(const char* name);
