#include "foreign_book.h"

#include <cstring>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "board/board.h"
#include "board/draw_tests.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "files/pgn_reader.h"
#include "input/move_entry.h"
#include "shared/game_state.h"
#include "tool_prompts.h"

namespace {

// How one format spells its records.
struct FORMAT_RULES {
  bool rows_from_eighth;  // row 0 is the eighth rank (else the first)
  bool set_means_more;    // sibling flag set: an alternative follows (else: none follows)
  int weight[4];          // value by the weight class, bits 7-6 of the second byte
};

constexpr FORMAT_RULES FBK_RULES = {false, false, {100, 10, -1, 1}};
constexpr FORMAT_RULES GENIUS_RULES = {true, true, {10, -1, 100, 1}};
constexpr FORMAT_RULES CHESSMASTER_RULES = {false, true, {-1, 1, 10, 100}};

constexpr unsigned char GENIUS_HEADER[] = {0xAA, 0x55};
constexpr unsigned char CHESSMASTER_HEADER[] = {'U', 'G', 'W', 'S'};

constexpr unsigned SIBLING_BIT = 0x40;
constexpr unsigned LINE_END_BIT = 0x80;

const FORMAT_RULES& rules_of(BookInput kind) {
  return kind == BookInput::GENIUS ? GENIUS_RULES : kind == BookInput::CHESSMASTER ? CHESSMASTER_RULES : FBK_RULES;
}

struct RECORD {
  unsigned char b[2];
};

bool has_alternative(const RECORD& r, const FORMAT_RULES& rules) {
  return ((r.b[0] & SIBLING_BIT) != 0) == rules.set_means_more;
}

// The square of a record byte as file letter and rank digit.
void square_text(unsigned byte, const FORMAT_RULES& rules, char* out) {
  int row = (byte >> 3) & 7;
  out[0] = char('a' + (byte & 7));
  out[1] = char('1' + (rules.rows_from_eighth ? 7 - row : row));
}

// Starts the game record at the initial position.
void start_line_record() {
  set_initial_position();
  game_boards[0] = board;
  zugnr = 0;
  init_location(1);
  jntk = 0;
  zugnr = game_end = 1;
  locations[1].halfmove = 0;
  last_game_move = 0;
}

// Plays the line's records into the game record; false after the message of an illegal move.
bool play_line(const RECORD* line, int plies, const FORMAT_RULES& rules, int* weights) {
  start_line_record();
  int ply = 1;
  for (int i = 0; i < plies; i++) {
    char text[5];
    square_text(line[i].b[0], rules, text);
    square_text(line[i].b[1], rules, text + 2);
    text[4] = 0;
    MOVE m;
    coord_to_intern(text, &m);
    gen_game_moves();
    if (!find_legal_move(&m)) {
      char message[64];
      std::snprintf(message, sizeof message, "illegaler Zug %d(%d): %s", (ply + 1) / 2, ply, text);
      log_printf("load_foreignbook: %s\n", message);
      display_hooks.show_message(message);
      game_end = ply;
      return false;
    }
    weights[ply] = rules.weight[line[i].b[1] >> 6];
    game_moves[ply] = m;
    record_ply(&ply);
    zugnr = game_end = ply;
  }
  return true;
}

// Book moves carry no promotion piece: while a book is read they promote to a queen unasked.
struct PromotionPromptOff {
  int saved = promotion_prompt_off;
  PromotionPromptOff() { promotion_prompt_off = 1; }
  ~PromotionPromptOff() { promotion_prompt_off = saved; }
  PromotionPromptOff(const PromotionPromptOff&) = delete;
  PromotionPromptOff& operator=(const PromotionPromptOff&) = delete;
};

void report_faulty(const char* name, FOREIGN_COUNTS* counts) {
  log_printf("Fehler in %s gefunden!\n", name);
  counts->errors++;
}

}  // namespace

BookInput book_input_kind(const char* name) {
  const char* base = std::strrchr(name, '/');
  const char* dot = std::strrchr(base ? base + 1 : name, '.');
  if (!dot) return BookInput::PGN;
  if (std::strcmp(dot, ".fbk") == 0) return BookInput::FBK;
  if (std::strcmp(dot, ".bok") == 0 || std::strcmp(dot, ".cgs") == 0) return BookInput::GENIUS;
  if (std::strcmp(dot, ".obk") == 0) return BookInput::CHESSMASTER;
  return BookInput::PGN;
}

bool foreign_header_ok(FILE* f, BookInput kind, const char* name) {
  const unsigned char* want;
  size_t n;
  const char* what;
  if (kind == BookInput::GENIUS) {
    want = GENIUS_HEADER, n = sizeof GENIUS_HEADER, what = "Genius";
  } else if (kind == BookInput::CHESSMASTER) {
    want = CHESSMASTER_HEADER, n = sizeof CHESSMASTER_HEADER, what = "ChessMaster";
  } else {
    return true;
  }
  unsigned char got[sizeof CHESSMASTER_HEADER];
  if (std::fread(got, 1, n, f) == n && std::memcmp(got, want, n) == 0) return true;
  char text[TOOL_NAME_SIZE + 48];
  std::snprintf(text, sizeof text, "Datei <%s> ist kein %s Buch!", name, what);
  log_printf("%s\n", text);
  display_hooks.show_message(text);
  return false;
}

bool load_foreignbook(FILE* f, const char* name, BookInput kind, ForeignLineSink sink, FOREIGN_COUNTS* counts) {
  const FORMAT_RULES& rules = rules_of(kind);
  PromotionPromptOff no_prompt;
  static RECORD line[FOREIGN_LINE_MAX + 1];
  static int weights[MAX_PARTIEZUEGE + 1];
  *counts = {0, 0};
  int count = 0;  // records of the line being read
  for (;;) {
    // 1.-2. The next record joins the line.
    RECORD r;
    size_t got = std::fread(r.b, 1, 2, f);
    if (got == 0) break;
    if (got == 1) {
      log_printf("load_foreignbook: %s endet mit einem einzelnen Byte, ignoriert\n", name);
      break;
    }
    if (count == FOREIGN_LINE_MAX) {
      log_printf("load_foreignbook: Zeile laenger als %d Zuege in %s, Abbruch\n", FOREIGN_LINE_MAX, name);
      report_faulty(name, counts);
      break;
    }
    line[count++] = r;
    if (!(r.b[0] & LINE_END_BIT)) continue;
    // 3.-5. A complete line: played, handed on, then cut back to where its alternative goes.
    counts->lines++;
    if (!play_line(line, count, rules, weights)) report_faulty(name, counts);
    else if (!sink(count, weights)) return false;
    count--;
    while (count > 0 && !has_alternative(line[count], rules)) count--;
  }
  return true;
}
