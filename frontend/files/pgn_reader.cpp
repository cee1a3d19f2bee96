#include "files/pgn_reader.h"

#include <cctype>
#include <climits>
#include <cstring>
#include <initializer_list>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "board/board.h"
#include "board/draw_tests.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "notation/fen_epd.h"
#include "notation/notation_san.h"
#include "shared/game_state.h"

char pgn_game_line[GAMEINFO_SIZE];

namespace {

constexpr int SAN_TOKEN_MAX = 11;  // longer tokens are no moves

int ply_limit = MAX_PARTIEZUEGE;

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }
bool starts_event(const char* line) { return std::strncmp(line, "[Event ", 7) == 0; }

char* skip_space(char* p) {
  while (*p && is_space(*p)) p++;
  return p;
}

// How the text inside a comment or variation went on.
enum class Inner { OPEN, CLOSED, FILE_END, NEXT_GAME };

// The next line inside a comment or variation: FILE_END, NEXT_GAME (line holds "[Event "), or OPEN.
Inner next_inner_line(FILE* f, char* line) {
  int r = read_pgn_line(f, line, PGN_LINE_SIZE);
  if (r == PGN_LINE_END) {
    line[0] = 0;
    return Inner::FILE_END;
  }
  return starts_event(line) ? Inner::NEXT_GAME : Inner::OPEN;
}

// Skips a comment whose '{' was before *p; *p is left after its '}'.
Inner skip_comment(FILE* f, char* line, char** p) {
  for (;;) {
    if (char* close = std::strchr(*p, '}')) {
      *p = close + 1;
      return Inner::CLOSED;
    }
    Inner r = next_inner_line(f, line);
    if (r != Inner::OPEN) return r;
    *p = line;
  }
}

// Skips a variation whose '(' was before *p, with the variations and comments inside it.
Inner skip_variation(FILE* f, char* line, char** p) {
  int depth = 1;
  for (;;) {
    char c = **p;
    if (!c || c == ';' || (*p == line && c == '%')) {
      Inner r = next_inner_line(f, line);
      if (r != Inner::OPEN) return r;
      *p = line;
      continue;
    }
    (*p)++;
    if (c == '{') {
      Inner r = skip_comment(f, line, p);
      if (r != Inner::CLOSED) return r;
    } else if (c == '(') {
      depth++;
    } else if (c == ')' && --depth == 0) {
      return Inner::CLOSED;
    }
  }
}

bool is_result(const char* token, size_t len) {
  for (const char* r : {"1-0", "0-1", "1/2-1/2", "*"})
    if (std::strlen(r) == len && std::strncmp(token, r, len) == 0) return true;
  return false;
}

void report_bad_token(const char* token, size_t len, int ply) {
  char text[80];
  std::snprintf(text, sizeof text, "illegaler Zug %d(%d): %.*s", (ply + 1) / 2, ply, int(len < 40 ? len : 40), token);
  log_printf("decode_sanmove: %s\n", text);
  display_hooks.show_message(text);
}

}  // namespace

// Plays game_moves[*ply] on board and records the position it gives, with clean clocks.
void record_ply(int* ply) {
  MOVE m = game_moves[*ply];
  int irreversible = irreversible_move(m);
  init_db();
  update_board(m);
  board.irreversible = uint8_t(irreversible);
  board.clock_total = 0;
  board.move_time = 0;
  board.book_state = 0;
  board.book_retries = 0;
  game_boards[*ply] = board;
  std::memset(move_records[*ply], 0, sizeof move_records[*ply]);
  int saved = zugnr;
  zugnr = *ply;
  init_location(irreversible);
  jntk = 0;
  zugnr = saved;
  (*ply)++;
}

void begin_game_record(BOARD start, int halfmove) {
  start.move_counter = 0;
  start.irreversible = 0;
  start.clock_total = start.move_time = start.book_state = 0;
  start.book_retries = 0;
  game_boards[0] = board = start;
  std::memset(move_records[0], 0, sizeof move_records[0]);
  zugnr = 0;
  init_location(1);
  jntk = 0;
  locations[1].halfmove = uint8_t(halfmove);
  zugnr = 1;
  last_game_move = 0;
}

int pgn_game_number(const char* name, size_t* name_len) {
  size_t len = std::strlen(name);
  if (name_len) *name_len = len;
  const char* blank = std::strrchr(name, ' ');
  if (!blank || !blank[1]) return 0;
  long n = 0;
  for (const char* p = blank + 1; *p; p++) {
    if (!is_digit(*p)) return 0;
    n = n < INT_MAX / 10 ? n * 10 + (*p - '0') : INT_MAX;
  }
  if (name_len) {
    *name_len = size_t(blank - name);
    while (*name_len > 0 && name[*name_len - 1] == ' ') (*name_len)--;
  }
  return int(n);
}

int decode_sanmove(const char* text, int ply) {
  size_t n = 0;
  while (text[n] && (std::isalnum(static_cast<unsigned char>(text[n])) || std::strchr("-x=+#", text[n]))) n++;
  MOVE found = 0;
  if (n > 0 && n <= SAN_TOKEN_MAX) {
    char token[SAN_TOKEN_MAX + 1];
    std::memcpy(token, text, n);
    token[n] = 0;
    MOVE m;
    san_to_intern(token, &m);
    // The reader may name a pseudo-legal move: only a move of the legal list counts.
    gen_game_moves();
    for (int i = 1; m && i < zugliste_len && !found; i++)
      if (!(zugliste[i] & MV_BAD) && movcmp(&m, &zugliste[i]) == 0) found = zugliste[i];
  }
  if (!found) {
    report_bad_token(text, n ? n : 1, ply);
    return -1;
  }
  game_moves[ply] = found;
  return int(n);
}

int read_movetext(FILE* f, char* line, int* ply) {
  if (line[0] == '%') return MOVETEXT_LINE_END;  // an escape line
  char* p = line;
  for (;;) {
    // 1. White space, castling with zeros.
    p = skip_space(p);
    if (!*p) return MOVETEXT_LINE_END;
    norm_castling(p);
    // 2. A move number, or a result.
    char* start = p;
    while (is_digit(*p)) p++;
    if (*p == '/' || *p == '-' || *p == '*') {
      char* end = p;
      while (*end && !is_space(*end)) end++;
      if (is_result(start, size_t(end - start))) return MOVETEXT_RESULT;
      report_bad_token(start, size_t(end - start), *ply);
      return MOVETEXT_ERROR;
    }
    // 3. Dots and blanks after the number.
    p = skip_space(p);
    while (*p == '.') p++;
    p = skip_space(p);
    if (!*p) return MOVETEXT_LINE_END;
    norm_castling(p);
    char c = *p;
    if (is_letter(c)) {
      // 4. A move.
      if (*ply >= ply_limit) {
        char text[64];
        std::snprintf(text, sizeof text, "*** MAX_PARTIEZUEGE >= %d ueberschritten!", *ply);
        display_hooks.show_message(text);
        log_printf("%s\n", text);
        return MOVETEXT_FULL;
      }
      int n = decode_sanmove(p, *ply);
      if (n < 0) return MOVETEXT_ERROR;
      record_ply(ply);
      p += n;
    } else if (c == '$' || c == '!' || c == '?') {
      // 5. Annotation glyphs and move marks.
      while (*p && !is_space(*p)) p++;
    } else if (c == '{' || c == '(') {
      // 6.-7. A comment or a variation.
      p++;
      Inner r = c == '{' ? skip_comment(f, line, &p) : skip_variation(f, line, &p);
      if (r == Inner::NEXT_GAME) return MOVETEXT_NEXT_GAME;
      if (r == Inner::FILE_END) return MOVETEXT_LINE_END;
    } else if (c == ';') {
      return MOVETEXT_LINE_END;  // the rest of the line is a comment
    } else {
      // 8. Anything else.
      log_printf("Was ist das: <%c> %s\n", c, p + 1);
      p++;
    }
  }
}

int load_pgnfile(FILE* f, const char* gamfilnam, char* line, int maxplies) {
  ply_limit = maxplies < 1 ? 1 : maxplies > MAX_PARTIEZUEGE ? MAX_PARTIEZUEGE : maxplies;
  // 1. The game's first line.
  if (!line[0]) {
    int n = pgn_game_number(gamfilnam, nullptr);
    if (n > 0) {
      for (int seen = 0; seen < n;) {
        if (read_pgn_line(f, line, PGN_LINE_SIZE) == PGN_LINE_END) {
          line[0] = 0;
          break;
        }
        if (starts_event(line)) seen++;
      }
    } else if (read_pgn_line(f, line, PGN_LINE_SIZE) == PGN_LINE_END) {
      line[0] = 0;
    }
  }
  // 2. The tags.
  char* fen = nullptr;
  if (getgameinfo(f, line, pgn_game_line, &fen, PGN_LINE_SIZE) < 0) {
    char text[80];
    std::snprintf(text, sizeof text, "%.40s ist keine PGN-Datei!", gamfilnam);
    display_hooks.show_message(text);
    log_printf("load_pgnfile: %s\n", text);
    return -1;
  }
  // 3.-4. The title and the start; a bad FEN loads nothing.
  display_hooks.show_title(pgn_game_line);
  BOARD start = start_board;
  int halfmove = 0;
  if (fen) {
    BOARD pos;
    if (fen_to_pos(fen, &pos) < 0) return -1;
    start = pos;
    halfmove = locations[1].halfmove;
  } else {
    Zugnr_Offset = 0;
  }
  // 5. The search board and the history of the start.
  begin_game_record(start, halfmove);
  // 6. The movetext; after a result, an error or the ply limit the rest is read over.
  int result = 0;
  bool done = false;
  for (;;) {
    if (!done) {
      int r = read_movetext(f, line, &zugnr);
      if (r == MOVETEXT_NEXT_GAME) break;
      if (r == MOVETEXT_ERROR) result = -1;
      done = r != MOVETEXT_LINE_END;
    }
    int r = read_pgn_line(f, line, PGN_LINE_SIZE);
    if (r == PGN_LINE_END) {
      line[0] = 0;
      break;
    }
    if (r == PGN_LINE_TOO_LONG) {
      if (!done) result = -1;
      done = true;
    }
    if (line[0] == '[') break;
  }
  // 7.
  game_end = zugnr;
  board = game_boards[zugnr - 1];
  init_db();
  return result;
}
