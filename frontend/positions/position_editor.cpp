#include "positions/position_editor.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/run_flags.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "board/material.h"
#include "board/search_data.h"
#include "books/book_commands.h"
#include "clock/mate_search.h"
#include "clock/time_control.h"
#include "input/line_input.h"
#include "notation/epd_file.h"
#include "notation/target_moves.h"
#include "positions/position_check.h"
#include "positions/position_file.h"
#include "positions/position_source.h"
#include "positions/xboard_edit.h"
#include "search/learn_file.h"
#include "search/search_limits.h"
#include "shared/edition_hooks.h"
#include "shared/game_state.h"
#include "shared/run_mode.h"

namespace {

constexpr int ANSWER_SIZE = POS_NAME_SIZE;
constexpr int WORD_SIZE = 64;
constexpr int COMMENT_SIZE = 256;
constexpr int POINTS_LIMIT = 100000;
constexpr char HELP_TEXT[] = ".-(clearsq) C(learBoard) F(ile) (am )Z(ug)W(eiss) skz wkz q(uit)";

enum class Outcome { GO_ON, ACCEPT, CANCEL };

// The record being read: its stream, the line and the next word in it.
FILE* source;       // null once the record ended (the words then come from the keyboard)
FILE* opened_file;  // the file read, closed when the editor ends
char line[POS_LINE_SIZE];
char* cursor;       // next word of line, null: take the next line
bool line_pending;  // line holds the record's first line, not handled yet
char comment[COMMENT_SIZE];
int kings[2];
BOARD kept;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A square from a file letter (any case) and a rank digit; -1 when the text is none.
int square_of(const char* t) {
  if (!t[0]) return -1;
  char f = char(std::tolower(static_cast<unsigned char>(t[0])));
  if (f < 'a' || f > 'h' || t[1] < '1' || t[1] > '8') return -1;
  return (t[1] - '1') * 8 + (f - 'a');
}

// The points of a comment holding a number followed by "PKT" (any case); 0 for none.
int comment_points(const char* text) {
  for (const char* p = text; *p; p++) {
    if (std::tolower(static_cast<unsigned char>(p[0])) != 'p' || std::tolower(static_cast<unsigned char>(p[1])) != 'k' ||
        std::tolower(static_cast<unsigned char>(p[2])) != 't')
      continue;
    const char* q = p;
    while (q > text && q[-1] == ' ') q--;
    const char* digits = q;
    while (digits > text && is_digit(digits[-1])) digits--;
    if (digits == q) continue;
    int n = 0;
    for (const char* d = digits; d < q; d++) n = n < POINTS_LIMIT ? n * 10 + (*d - '0') : n;
    return n > POINTS_LIMIT ? POINTS_LIMIT : n;
  }
  return 0;
}

void take_comment(const char* text) {
  while (*text == ' ') text++;
  if (!comment[0]) std::snprintf(comment, sizeof comment, "%.*s", int(sizeof comment) - 1, text);
  if (swsummary)
    if (int points = comment_points(text)) position_points = points;
}

// A "#" line: a target move in coordinates, "?" first for a move to avoid.
void take_target(const char* t) {
  int avoid = t[0] == '?';
  log_printf("seeked_movcnt= %d, line= <%s>, avoid= %d\n", seeked_movcnt, t, avoid);
  if (seeked_movcnt >= MAX_TARGET_MOVES) {
    show_and_log_line("zu viele Zielzuege!");
    return;
  }
  if (avoid) t++;
  int from = square_of(t), to = from >= 0 ? square_of(t + 2) : -1;
  if (from < 0 || to < 0) {
    log_printf("Zielzug <%s> nicht erkannt\n", t);
    return;
  }
  MOVE flags = 0;
  if (const char* promo = t[4] ? std::strchr(promo_letters_german, std::toupper(static_cast<unsigned char>(t[4]))) : nullptr)
    flags = MV_PROMO | (MOVE(promo - promo_letters_german) << 4);
  target_moves[seeked_movcnt++] = make_move_word(from, to, K_PAWN, flags);
  target_avoid = avoid;
}

// Handles a line of the record on the way to its words; false when the line ends the record.
bool take_record_line() {
  cursor = nullptr;
  if (line[0] == 'P') return false;
  if (line[0] == '!' || line[0] == ';') {
    take_comment(line + 1);
  } else if (line[0] == '#') {
    take_target(line + 1);
  } else if (line[0] == 'E' && line[1] == 'P') {
    const char* p = line + 2;
    while (*p == ' ') p++;
    int ep = square_of(p);
    board.ep = ep >= 0 ? uint8_t(ep) : NO_EP;
  } else {
    cursor = line;
  }
  return true;
}

// The next word of the record, else from the keyboard; true when it came from the file.
bool next_word(char* out, int size) {
  while (source) {
    if (cursor) {
      while (*cursor == ' ' || *cursor == '\t') cursor++;
      if (*cursor) {
        int n = 0;
        while (cursor[n] && cursor[n] != ' ' && cursor[n] != '\t') n++;
        std::snprintf(out, size_t(size), "%.*s", n, cursor);
        cursor += n;
        return true;
      }
      cursor = nullptr;
    }
    int r = line_pending ? 1 : read_record_line(source, line, sizeof line);
    line_pending = false;
    if (r < 0) {
      char text[POS_NAME_SIZE + 32];
      std::snprintf(text, sizeof text, "unbekannter Fehler bei %s", pos_file_name);
      show_and_log_line(text);
    }
    if (r <= 0 || !take_record_line()) source = nullptr;
  }
  display_hooks.show_board();
  ICS_input("Gib Figur+Feld (Ke1 oder ke8 ?=Help)", "%s", out, size);
  display_hooks.show_message("");
  return false;
}

// The square of a piece word ("Ke1"); -1 after the message when it is no square for it.
int piece_square(const char* w, bool pawn) {
  char f = w[1] ? char(std::tolower(static_cast<unsigned char>(w[1]))) : 0;
  if (f < 'a' || f > 'h') {
    char text[32];
    std::snprintf(text, sizeof text, "falsche Linie %c%c%c", w[0], w[1] ? w[1] : ' ', w[1] && w[2] ? w[2] : ' ');
    show_and_log_line(text);
    show_and_log_line("ungueltiges Feld!");
    return -1;
  }
  char r = w[2];
  if (r < (pawn ? '2' : '1') || r > (pawn ? '7' : '8')) {
    show_and_log_line("falsche Reihe");
    show_and_log_line("ungueltiges Feld!");
    return -1;
  }
  return (r - '1') * 8 + (f - 'a');
}

void put_on_square(int sq, PIECE p) {
  for (int& k : kings)
    if (k == sq) k = NO_KING;
  board.sq[sq] = p;
  if (p == WKING) kings[WHITE] = sq;
  if (p == BKING) kings[BLACK] = sq;
}

void place_piece(const char* w, PIECE p) {
  int sq = piece_square(w, p == WPAWN || p == BPAWN);
  if (sq < 0) return;
  int side = p == WKING ? WHITE : p == BKING ? BLACK : -1;
  if (side >= 0 && kings[side] != NO_KING && kings[side] != sq) {
    show_and_log_line("schon so ein Koenig da!");
    return;
  }
  put_on_square(sq, p);
}

// The castling words "wkz", "skz", "wktz", "sktz", "wdtz", "sdtz"; false for another word.
bool castling_word(const char* w) {
  static const struct {
    const char* word;
    uint8_t rights;
  } words[] = {{"wkz", CR_WK | CR_WQ}, {"skz", CR_BK | CR_BQ}, {"wktz", CR_WK},
               {"sktz", CR_BK},        {"wdtz", CR_WQ},        {"sdtz", CR_BQ}};
  for (const auto& c : words)
    if (std::strcmp(w, c.word) == 0) {
      board.castling &= uint8_t(~c.rights);
      return true;
    }
  return false;
}

void unknown_word(const char* w, bool from_file) {
  char text[64];
  std::snprintf(text, sizeof text, "diese Figur kenne ich nicht! <%c> %d", w[0], w[0]);
  show_and_log_line(text);
  if (from_file) log_printf("LINE:<%s>\n", line);
}

Outcome apply_word(const char* w, bool from_file) {
  static const char white[] = "BSLTDK", black[] = "bsltdk";
  char c = w[0];
  bool has_digit = false;
  for (const char* p = w; *p; p++) has_digit |= is_digit(*p);
  if (c == ' ' || c == '-' || c == '.') {
    int sq = square_of(w + 1);
    if (sq < 0) show_and_log_line("ungueltiges Feld!");
    else put_on_square(sq, EMPTY);
  } else if (c && std::strchr(white, c)) {
    place_piece(w, PIECE(WPAWN + (std::strchr(white, c) - white)));
  } else if (c && std::strchr(black, c) && (c != 's' || has_digit)) {
    place_piece(w, PIECE(BPAWN + (std::strchr(black, c) - black)));
  } else if (c == '0' || c == 'x') {
    if (check_position(kings[WHITE], kings[BLACK])) return Outcome::ACCEPT;
  } else if (c == '?' || c == 'H') {
    display_hooks.show_message(HELP_TEXT);
  } else if (c == 'C') {
    for (uint8_t& s : board.sq) s = EMPTY;
    kings[WHITE] = kings[BLACK] = NO_KING;
    board.castling = 0;
    board.ep = NO_EP;
    board.rbtm = WHITE;
  } else if (c == 'F') {
    if (position_is_valid(kings[WHITE], kings[BLACK])) write_position(nullptr);
  } else if (c == 'R' || c == 'r') {
    static const uint8_t order[4] = {CR_BQ, CR_BK, CR_WQ, CR_WK};
    board.castling = 0;
    for (int i = 0; i < 4 && w[1 + i]; i++)
      if (w[1 + i] == '1') board.castling |= order[i];
  } else if (c == 'Z') {
    board.rbtm = w[1] == 'W' ? WHITE : BLACK;
  } else if (c == 'q') {
    return Outcome::CANCEL;
  } else if (c == '|') {
  } else if (!((c == 'w' || c == 's') && !has_digit && castling_word(w))) {
    unknown_word(w, from_file);
    return Outcome::GO_ON;
  }
  return Outcome::GO_ON;
}

// Asks whether to go on at the keyboard after a file failed; false to cancel.
bool go_on_anyway(const char* format, const char* name) {
  display_hooks.ring_bell();
  char text[POS_NAME_SIZE + 40];
  std::snprintf(text, sizeof text, format, name);
  show_and_log_line(text);
  char answer[ANSWER_SIZE];
  ICS_input("trotzdem weiter (j) ? ", "%s", answer, sizeof answer);
  return answer[0] == 'j';
}

int cancel() {
  if (opened_file) std::fclose(opened_file);
  opened_file = source = nullptr;
  board = kept;
  init_db();
  return 0;
}

// Opens the named position; false to cancel the editor. Without a file the keyboard edits.
bool open_named(const char* name, bool report_missing) {
  char opened[POS_NAME_SIZE] = "";
  FILE* f = open_position_file(name, opened, sizeof opened);
  if (!f) return !report_missing || go_on_anyway("can't open %s", name);
  int r = read_record_line(f, line, sizeof line);
  if (r <= 0) {
    std::fclose(f);
    return go_on_anyway(r == 0 ? "%s ist leer" : "unbekannter Fehler bei %s", opened);
  }
  std::snprintf(pos_file_name, sizeof pos_file_name, "%s", opened);
  opened_file = source = f;
  cursor = nullptr;
  line_pending = true;
  if (swsummary) take_position_label(opened);
  return true;
}

// "name.epd 12": the position of line 12 of the EPD file; 1 with it in board, else 0.
int edit_epd(char* answer) {
  char* ext = nullptr;
  for (const char* e : {".epd", ".EPD", ".cor"})
    if (char* p = std::strstr(answer, e)) ext = ext && ext < p ? ext : p;
  char* after = ext + 4;
  int n = 1;
  const char* p = after;
  while (*p == ' ') p++;
  if (is_digit(*p)) {
    n = 0;
    for (; is_digit(*p); p++) n = n < POINTS_LIMIT ? n * 10 + (*p - '0') : n;
  }
  *after = 0;
  char opened[POS_NAME_SIZE];
  FILE* f = open_position_file(answer, opened, sizeof opened);
  if (!f) {
    char text[POS_NAME_SIZE + 16];
    std::snprintf(text, sizeof text, "can't open %s", answer);
    show_and_log_line(text);
    return cancel();
  }
  seeked_movcnt = 0;
  target_avoid = 0;
  char text[COMMENT_SIZE];
  int r = read_epd_pos(f, n, &board, text, sizeof text);
  std::fclose(f);
  int white_king, black_king;
  find_kings(&white_king, &black_king);
  if (r != 0 || !check_position(white_king, black_king, true)) return cancel();
  std::snprintf(pos_file_name, sizeof pos_file_name, "%s", opened);
  std::snprintf(comment, sizeof comment, "%s", text);
  if (swsummary) position_number = n;
  return 1;
}

// The targets as the legal list has them, with their pieces and marks.
void complete_targets() {
  gen_game_moves();
  for (int t = 0; t < seeked_movcnt && t < MAX_TARGET_MOVES; t++)
    if (MOVE m = legal_entry_of(target_moves[t])) target_moves[t] = m;
}

// 7. The editor ends with the new position.
int finish() {
  display_hooks.show_message("");
  if (pos_file_name[0]) {
    log_printf("File: %s\n", pos_file_name);
    if (comment[0]) {
      log_printf("%s\n", comment);
      display_hooks.show_title(comment);
    }
  }
  if (opened_file) std::fclose(opened_file);
  opened_file = source = nullptr;
  if (logfile) print_board(logfile, board.sq);
  for (int p = 0; p < PLY_ARRAY; p++) PV_len[p] = 0;
  total_time = 0;
  m_total_time = -1;
  display_hooks.show_clocks();
  if (sw_statistics) display_hooks.show_bestmove_time(-1);
  last_game_move = 0;
  locations[1].halfmove = 0;
  swlearn = 0;
  read_learn();
  init_history();
  complete_targets();
  init_db();
  return 1;
}

void book_and_position_displays() {
  edition_hooks.new_position();
  show_book_displays();
  display_hooks.position_changed();
}

}  // namespace

int edit_position(int ask_file) {
  // 1.-2.
  pos_file_name[0] = 0;
  comment[0] = 0;
  kept = board;
  target_avoid = 0;
  position_points = 1;
  source = opened_file = nullptr;
  line_pending = false;
  if (protocol_mode) {
    if (!read_interface_edit()) return cancel();
    return finish();
  }
  // 3. The file question.
  if (ask_file) {
    char answer[ANSWER_SIZE];
    ICS_input("Stellung aus Datei (j) ? ", "%s", answer, sizeof answer);
    if (std::strcmp(answer, "j") == 0) {
      // The whole line: the line number after an EPD file's name is part of the answer.
      char name[ANSWER_SIZE];
      ICS_input("gib Dateinamen: ", "all", name, sizeof name);
      cut_newline(name);
      char* n = name;
      while (*n == ' ') n++;
      if (std::strstr(n, ".epd") || std::strstr(n, ".EPD") || std::strstr(n, ".cor"))
        return edit_epd(n) ? finish() : 0;
      if (!open_named(n, true)) return cancel();
    } else {
      bool declined = !std::strcmp(answer, "n") || !std::strcmp(answer, "no") || !std::strcmp(answer, "nein");
      if (!open_named(answer, !declined)) return cancel();
    }
  }
  // 4. From a file the board starts empty; at the keyboard the position is edited.
  board.castling = 0;
  board.ep = NO_EP;
  seeked_movcnt = 0;
  if (opened_file) {
    display_hooks.show_title("");
    for (uint8_t& s : board.sq) s = EMPTY;
    kings[WHITE] = kings[BLACK] = NO_KING;
  } else {
    find_kings(&kings[WHITE], &kings[BLACK]);
  }
  // 5.-6. The words.
  for (;;) {
    char word[WORD_SIZE];
    bool from_file = next_word(word, sizeof word);
    Outcome o = apply_word(word, from_file);
    if (o == Outcome::ACCEPT) return finish();
    if (o == Outcome::CANCEL) return cancel();
  }
}

void io_E() {
  display_hooks.show_message("Stellung laden");
  if (!edit_position(1)) return;
  restart_game_from_board();
  char answer[ANSWER_SIZE];
  ICS_input("Mattsuche (j/n): ", "%s", answer, sizeof answer);
  if (answer[0] == 'j') {
    mate_search = 1;
    io_ms();
  } else {
    set_default_evaluator(EV_EVALU8);
  }
  engine_clock_running = 0;
  book_and_position_displays();
  display_hooks.show_board();
}

void io_edit() {
  display_hooks.show_message("Stellung editieren");
  if (!edit_position(0)) return;
  restart_game_from_board();
  set_default_evaluator(EV_EVALU8);
  engine_clock_running = 0;
  book_and_position_displays();
}
