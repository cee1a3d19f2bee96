#include "notation/epd_file.h"

#include <cstring>

#include "base/move_text.h"
#include "notation/fen_epd.h"

namespace {

void copy_text(char* out, int size, const char* from) {
  if (size > 0) std::snprintf(out, size_t(size), "%s", from);
}

void append_text(char* out, int size, const char* from) {
  int used = int(std::strlen(out));
  if (used < size) std::snprintf(out + used, size_t(size - used), "%s", from);
}

}  // namespace

int read_epd_line(FILE* f, int* skipped, char* line, char* text, int len, char* fen) {
  if (len > 0) text[0] = 0;
  for (;;) {
    cut_newline(line);
    if (std::strncmp(line, "echo ", 5) == 0) {
      copy_text(text, len, line + 5);
    } else if (std::strncmp(line, "srch ", 5) == 0) {
      append_text(text, len, " ");
      append_text(text, len, line);
      return 1;
    } else if (fen && std::strncmp(line, "svfe ", 5) == 0) {
      copy_text(fen, EPD_LINE_SIZE, line + 5);
    } else if (const char* ops = skip_epdfen(line)) {
      if (fen) copy_text(fen, EPD_LINE_SIZE, line);
      copy_text(text, len, ops);
      return 1;
    } else {
      if (skipped) ++*skipped;
    }
    if (!std::fgets(line, EPD_LINE_SIZE, f)) return 0;
  }
}

int read_epd_pos(FILE* f, int n, BOARD* pos, char* text, int len) {
  char line[EPD_LINE_SIZE], fen[EPD_LINE_SIZE] = "";
  for (int i = 1; i < n; i++)
    if (!std::fgets(line, sizeof line, f)) return -1;
  if (!std::fgets(line, sizeof line, f)) return -1;
  int skipped = 0;
  if (!read_epd_line(f, &skipped, line, text, len, fen)) return -1;
  return epd_to_pos(fen, pos);
}
