// Game files.
#pragma once

// Loads a game. Not built yet: says so.
void load(const char* name, const char* ext);
