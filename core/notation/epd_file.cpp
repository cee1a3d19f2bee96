/*
 * Reads EPD records from a text file, from raw lines up to a finished position. A record is either
 * one line with a position and its operations, or a run of lines in which "echo " sets the text,
 * "svfe " sets the position and "srch " is added to the text and ends the record.
 */
#include "notation/epd_file.h"

#include <cstring>

#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "notation/fen_epd.h"
#include "system/files.h"

namespace {

void copy_text(char* out, int size, const char* from) {
  if (size > 0) std::snprintf(out, size_t(size), "%s", from);
}

void append_text(char* out, int size, const char* from) {
  int used = int(std::strlen(out));
  if (used < size) std::snprintf(out + used, size_t(size - used), "%s", from);
}

}  // namespace

// An overlong line returns -1, which callers that test for 0 do not take as the end; they go on
// with an empty line.
int read_epd_text(FILE* f, char* line, int size) {
  int r = read_text_line(f, line, size);
  if (r < 0) return 0;
  if (r & LINE_CUT) {
    char message[96];
    std::snprintf(message, sizeof message, "EPD-Zeile mit mehr als %d Zeichen ueberlesen", size - 1);
    display_hooks.show_message(message);
    log_printf("%s\n", message);
    if (size > 0) line[0] = 0;
    return -1;
  }
  return 1;
}

// line must already hold the first line on entry, as the loop examines it before reading another.
int read_epd_line(FILE* f, int* skipped, char* line, int line_size, char* text, int len, char* fen) {
  if (len > 0) text[0] = 0;
  for (;;) {
    cut_newline(line);
    size_t n = std::strlen(line);
    if (n > 0 && line[n - 1] == '\r') line[n - 1] = 0;
    if (std::strncmp(line, "echo ", 5) == 0) {
      copy_text(text, len, line + 5);
    } else if (std::strncmp(line, "srch ", 5) == 0) {
      append_text(text, len, " ");
      append_text(text, len, line);
      return 1;
    } else if (fen && std::strncmp(line, "svfe ", 5) == 0) {
      copy_text(fen, line_size, line + 5);
    } else if (const char* ops = skip_epdfen(line)) {
      if (fen) copy_text(fen, line_size, line);
      copy_text(text, len, ops);
      return 1;
    } else {
      if (skipped) ++*skipped;
    }
    if (!read_epd_text(f, line, line_size)) return 0;
  }
}

int read_epd_pos(FILE* f, int n, BOARD* pos, char* text, int len) {
  static char line[EPD_LINE_SIZE], fen[EPD_LINE_SIZE];
  // The buffer is static, so without this a position from an earlier call would remain when the
  // record supplies none.
  fen[0] = 0;
  for (int i = 1; i < n; i++)
    if (!read_epd_text(f, line, sizeof line)) return -1;
  if (!read_epd_text(f, line, sizeof line)) return -1;
  int skipped = 0;
  if (!read_epd_line(f, &skipped, line, sizeof line, text, len, fen)) return -1;
  return epd_to_pos(fen, pos);
}
