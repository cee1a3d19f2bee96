// The opening's name for the game position: from the key files "lang.key" (long names),
// "eco.key" and "nic.key" (codes), or from the "!K" lines of the text book.
#include "books/book_keys.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/data_files.h"
#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/run_flags.h"
#include "base/value_text.h"
#include "books/book_image.h"
#include "books/book_lookup.h"
#include "books/book_text.h"
#include "books/opening_book.h"
#include "input/line_input.h"
#include "notation/fen_epd.h"

namespace {

constexpr const char* LONG_NAMES = "lang.key";
constexpr const char* ECO_CODES = "eco.key";
constexpr const char* NIC_CODES = "nic.key";
constexpr int KEY_TEXT_SIZE = BOOK_LINE_CHARS + 2;

const char* long_file = "";  // the chosen long-name file, or empty
const char* code_file = "";  // the chosen code file, or empty
bool use_book_lines;         // neither is chosen: the book's "!K" lines name the opening
int key_ply;                 // last game position found, or looked up to
char long_text[KEY_TEXT_SIZE], code_text[KEY_TEXT_SIZE];
char book_key_text[KEY_TEXT_SIZE];  // rest of the last "!K" line before book_key_lino
int book_key_lino;

bool can_open(const char* name) {
  FILE* f = fopen_dir(name, "r");
  if (f) std::fclose(f);
  return f != nullptr;
}

// The line without its line end.
void cut_line_end(char* line) {
  size_t n = std::strlen(line);
  while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r')) line[--n] = 0;
}

// Looks the EPD text up in a key file: 1 with the line after it in out, 0 not found (also
// when no line follows), -1 when the file does not open.
int search_key_file(const char* file, const char* epd, char* out) {
  FILE* f = fopen_dir(file, "r");
  if (!f) {
    log_printf("kann Datei %s nicht oeffnen\n", file);
    return -1;
  }
  char line[BOOK_LINE_CHARS + 2];
  int found = 0;
  while (read_book_line(f, line) >= 0) {
    cut_line_end(line);
    if (std::strcmp(line, epd) != 0) continue;
    if (read_book_line(f, line) >= 0) {
      cut_line_end(line);
      std::snprintf(out, KEY_TEXT_SIZE, "%s", line);
      found = 1;
    }
    break;
  }
  std::fclose(f);
  return found;
}

void show_key(const char* text, const char* protocol_format) {
  if (protocol_mode) {
    std::printf(protocol_format, text);
    std::fflush(stdout);
  } else {
    display_hooks.show_message(text);
  }
  log_printf("get_book_key: %s\n", text);
}

// 2. The key files.
int key_file_lookup() {
  if (zugnr < key_ply) {
    key_ply = 0;
    long_text[0] = code_text[0] = 0;
  }
  const char* file = long_file[0] ? long_file : code_file;
  char* target = long_file[0] ? long_text : code_text;
  char epd[FEN_TEXT_SIZE];
  bool found = false;
  for (int p = zugnr - 1; p >= key_ply + 1 && p <= MAX_PARTIEZUEGE; p--) {
    pos_to_epd(game_boards[p], epd);
    int r = search_key_file(file, epd, target);
    if (r < 0) return -1;
    if (r > 0) {
      key_ply = p;
      found = true;
      break;
    }
  }
  if (found && long_file[0] && code_file[0])
    search_key_file(code_file, epd, code_text);
  else if (!found && zugnr > 0)
    key_ply = zugnr - 1;
  if (!long_text[0] && !code_text[0]) return -1;
  char text[2 * KEY_TEXT_SIZE + 2];
  std::snprintf(text, sizeof text, "%s %s", code_text, long_text);
  conv_umlauts(text);
  show_key(text, " %s\n\n");
  return 0;
}

// 3. The "!K" lines of the text book, up to the line where the position first occurs.
int book_line_lookup() {
  const LOCATION& here = locations[zugnr];
  BOOK_HIT hit = find_book_record(main_book, board.rbtm, here.key_lo, here.key_hi);
  log_printf("get_book_key(board.rbtm= %d, %08lx %08lx): anz=%d, lino=%d\n", board.rbtm, (unsigned long)here.key_hi,
             (unsigned long)here.key_lo, hit.count, hit.lino);
  if (hit.count == 0 || hit.lino <= 0) return -1;
  if (hit.lino != book_key_lino) {
    FILE* f = fopen_dir(book_text_name, "r");
    if (!f) return -1;
    book_key_text[0] = 0;
    char line[BOOK_LINE_CHARS + 2];
    for (int n = 0; n < hit.lino && read_book_line(f, line) >= 0; n++)
      if (line[0] == '!' && line[1] == 'K') std::snprintf(book_key_text, sizeof book_key_text, "%s", line + 2);
    std::fclose(f);
    cut_line_end(book_key_text);
    book_key_lino = hit.lino;
  }
  if (!book_key_text[0]) return -1;
  char text[KEY_TEXT_SIZE];
  std::snprintf(text, sizeof text, "%s", book_key_text);
  conv_umlauts(text);
  show_key(text, " %s\n \n");
  return 0;
}

}  // namespace

void choose_key_files() {
  long_file = can_open(LONG_NAMES) ? LONG_NAMES : "";
  code_file = "";
  if (can_open(ECO_CODES)) {
    code_file = ECO_CODES;
    if (!protocol_mode && can_open(NIC_CODES)) {
      for (;;) {
        char answer[INPUT_LINE_SIZE];
        ICS_input("Gib Schluessel(eco oder nic): ", "%s", answer, sizeof answer);
        char word[4] = {};
        for (int k = 0; k < 3 && answer[k]; k++) word[k] = char(std::tolower(static_cast<unsigned char>(answer[k])));
        if (std::strcmp(word, "eco") == 0) break;
        if (std::strcmp(word, "nic") == 0) {
          code_file = NIC_CODES;
          break;
        }
        if (answer[0] == '0' || answer[0] == 'q') {
          code_file = "";
          break;
        }
      }
    }
  } else if (can_open(NIC_CODES)) {
    code_file = NIC_CODES;
  }
  use_book_lines = !long_file[0] && !code_file[0];
}

void forget_book_key_text() {
  book_key_text[0] = 0;
  book_key_lino = 0;
}

void reset_book_key() {
  long_file = code_file = "";
  use_book_lines = false;
  key_ply = 0;
  long_text[0] = code_text[0] = 0;
}

int get_book_key() {
  if (game_material() < book_limit) return -1;
  if (long_file[0] || code_file[0]) return key_file_lookup();
  if (use_book_lines) return book_line_lookup();
  return -1;
}
