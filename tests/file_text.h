// The text of an open scratch file.
#pragma once

#include <cstdio>
#include <string>

// Everything written to f so far (empty for a null file); f is left at its end.
std::string file_text(FILE* f);
