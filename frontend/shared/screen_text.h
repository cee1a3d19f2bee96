// Texts on their way to the screen or into a protocol line: control bytes made harmless,
// widths counted in cells (a UTF-8 sequence is one cell), the terminal's character set.
#pragma once

#include <cstddef>

// Copies text into out (size bytes): a trailing line end dropped, every control byte (below 32,
// 127, C1 as a raw byte or as UTF-8 C2 80..9F) replaced by `replacement`, at most max_cells
// cells, a UTF-8 sequence never split. Returns the cells copied.
int safe_text(char* out, size_t size, const char* text, int max_cells, char replacement);
// The cells of a text.
int text_cells(const char* text);
// Appends text to out (size bytes), padded with blanks to width cells.
void append_padded(char* out, size_t size, const char* text, int width);
// True when the first set of LC_ALL, LC_CTYPE and LANG names UTF-8 (decided once).
bool utf8_terminal();
