#include "files/game_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "base/data_files.h"
#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/draw_tests.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "clock/level_table.h"
#include "clock/time_control.h"
#include "files/file_commit.h"
#include "files/pgn_reader.h"
#include "files/pgn_writer.h"
#include "input/line_input.h"
#include "notation/fen_epd.h"
#include "search/learn_file.h"
#include "search/search_limits.h"
#include "shared/edition_hooks.h"
#include "shared/game_state.h"
#include "shared/run_mode.h"
#include "system/files.h"

namespace {

constexpr int GAM_LINE_SIZE = 1024;
constexpr int GAM_NAME_MAX = 130;  // characters of the opponent's name kept
constexpr int POSITION_FIELDS = 12;
constexpr long I32_MIN = INT32_MIN, I32_MAX = INT32_MAX;

// One line of a ".gam" file without its end (at most GAM_LINE_SIZE - 1 characters, the rest
// read over); false at the end of the file or for a last line without its line end.
bool gam_line(FILE* f, char* out) {
  int len = 0, c;
  while ((c = std::getc(f)) != EOF && c != '\n')
    if (len < GAM_LINE_SIZE - 1) out[len++] = char(c);
  out[len] = 0;
  return c == '\n';
}

// Exactly n decimal numbers and nothing else but white space.
bool parse_numbers(const char* text, long* out, int n) {
  const char* p = text;
  for (int i = 0; i < n; i++) {
    char* end;
    errno = 0;
    out[i] = std::strtol(p, &end, 10);
    if (end == p || errno == ERANGE) return false;
    p = end;
  }
  while (*p == ' ' || *p == '\t' || *p == '\r') p++;
  return *p == 0;
}

bool in_range(long v, long lo, long hi) { return v >= lo && v <= hi; }

bool numbers_line(FILE* f, long* out, int n) {
  char line[GAM_LINE_SIZE];
  return gam_line(f, line) && parse_numbers(line, out, n);
}

// A position line: the fields of b and the first three words of the move record.
struct PositionLine {
  BOARD b;
  int32_t record[3];
};

bool read_position_line(FILE* f, PositionLine* out) {
  long v[POSITION_FIELDS];
  if (!numbers_line(f, v, POSITION_FIELDS)) return false;
  static constexpr long lo[POSITION_FIELDS] = {0, 0, -1, 0, 0, I32_MIN, I32_MIN, I32_MIN, -128, I32_MIN, I32_MIN, I32_MIN};
  static constexpr long hi[POSITION_FIELDS] = {I32_MAX, 1, 63, 15, 255, I32_MAX, I32_MAX, I32_MAX, 127, I32_MAX, I32_MAX, I32_MAX};
  for (int i = 0; i < POSITION_FIELDS; i++)
    if (!in_range(v[i], lo[i], hi[i])) return false;
  BOARD& b = out->b;
  b.move_counter = int32_t(v[0]);
  b.rbtm = uint8_t(v[1]);
  b.ep = v[2] < 0 ? NO_EP : uint8_t(v[2]);
  b.castling = uint8_t(v[3]);
  b.irreversible = uint8_t(v[4]);
  b.clock_total = int32_t(v[5]);
  b.move_time = int32_t(v[6]);
  b.book_state = int32_t(v[7]);
  b.book_retries = uint8_t(int8_t(v[8]));
  for (int i = 0; i < 3; i++) out->record[i] = int32_t(v[9 + i]);
  return true;
}

// Moves as from-square, to-square and the low 16 bits of the word.
bool read_moves_line(FILE* f, MOVE* out, int n) {
  long v[9];
  if (!numbers_line(f, v, 3 * n)) return false;
  for (int i = 0; i < n; i++) {
    if (!in_range(v[3 * i], 0, 63) || !in_range(v[3 * i + 1], 0, 63) || !in_range(v[3 * i + 2], 0, 65535)) return false;
    out[i] = (MOVE(v[3 * i + 1]) << 24) | (MOVE(v[3 * i]) << 16) | MOVE(v[3 * i + 2]);
  }
  return true;
}

void write_move(FILE* f, MOVE m, const char* end) {
  std::fprintf(f, "%d %d %d%s", int(move_from(m)), int(move_to(m)), int(m & 0xffff), end);
}

void write_position_line(FILE* f, const BOARD& b, const int32_t* record) {
  std::fprintf(f, "%ld %d %d %d %d %ld %ld %d %d %d %d %ld\n", long(b.move_counter), b.rbtm,
               b.ep == NO_EP ? -1 : int(b.ep), b.castling, b.irreversible, long(b.clock_total), long(b.move_time),
               int(b.book_state), int(int8_t(b.book_retries)), int(record[0]), int(record[1]), long(record[2]));
}

void not_a_game_file() {
  display_hooks.show_message("das ist keine Partiendatei!");
  log_printf("das ist keine Partiendatei!\n");
}

// The start must be a position the FEN reader accepts as it stands.
bool valid_start(const BOARD& b) {
  char text[FEN_TEXT_SIZE];
  pos_to_epd(b, text);
  BOARD check = b;
  if (!epdfen_to_pos(text, &check)) return false;
  return std::memcmp(check.sq, b.sq, sizeof b.sq) == 0 && check.rbtm == b.rbtm && check.castling == b.castling &&
         check.ep == b.ep;
}

void illegal_ply(int ply, MOVE m) {
  char text[64];
  std::snprintf(text, sizeof text, "illegaler Zug %d(%d): %s", (ply + 1) / 2, ply, move_str(m));
  display_hooks.show_message(text);
  log_printf("read_gam: %s\n", text);
}

// The legal move of board that the stored word names, or 0.
MOVE legal_move(MOVE stored) {
  gen_game_moves();
  // Only one entry has the squares and promotion piece of stored; it must match both ways.
  MOVE m = legal_entry_of(stored);
  return m && movcmp(&stored, &m) == 0 ? m : 0;
}

// Reads one ply into the record at index i; false when the game ends before it.
bool read_ply(FILE* f, int i) {
  PositionLine a;
  MOVE pv[3], stored;
  long halfmove;
  if (!read_position_line(f, &a) || !read_moves_line(f, pv, 3) || !numbers_line(f, &halfmove, 1) ||
      !in_range(halfmove, 0, 255) || !read_moves_line(f, &stored, 1))
    return false;
  board = game_boards[i - 1];
  MOVE m = legal_move(stored);
  if (!m) {
    illegal_ply(i, stored);
    return false;
  }
  init_db();
  update_board(m);
  if (board.rbtm != a.b.rbtm || board.castling != a.b.castling || board.ep != a.b.ep) {
    illegal_ply(i, stored);
    return false;
  }
  std::memcpy(a.b.sq, board.sq, sizeof a.b.sq);
  game_boards[i] = board = a.b;
  // A stored word that differs from the list's only in its marks is kept as it was.
  game_moves[i] = ((stored ^ m) & ~(MV_TRIED | MV_CHECK | MV_MATE)) == 0 ? stored : m;
  for (int k = 0; k < 3; k++) move_records[i][k] = a.record[k];
  for (int k = 0; k < 3; k++) move_records[i][3 + k] = int32_t(pv[k]);
  zugnr = i;
  init_location(irreversible_move(m));
  jntk = 0;
  return true;
}

bool starts_like_pgn(FILE* f) {
  int c;
  while ((c = std::getc(f)) == ' ' || c == '\t' || c == '\r' || c == '\n') {}
  std::rewind(f);
  return c == '[';
}

}  // namespace

int read_gam(FILE* f, const char* name) {
  // 1. "<program> Version <number>".
  char line[GAM_LINE_SIZE];
  bool ok = gam_line(f, line);
  const char* p = line;
  while (*p == ' ' || *p == '\t') p++;
  const char* word = p;
  while (*p && *p != ' ' && *p != '\t') p++;
  bool has_word = p > word;
  while (*p == ' ' || *p == '\t') p++;
  if (!ok || !has_word || std::strncmp(p, "Version", 7) != 0) {
    not_a_game_file();
    return -1;
  }
  // 2.-6. The opponent, the level, the start and its clock; nothing is taken before all are read.
  char opponent[GAM_LINE_SIZE];
  long level_fnodel[2], squares[64], halfmove;
  PositionLine start;
  ok = gam_line(f, opponent) && numbers_line(f, level_fnodel, 2) && numbers_line(f, squares, 64) &&
       read_position_line(f, &start) && numbers_line(f, &halfmove, 1);
  ok = ok && in_range(level_fnodel[0], 0, LEVEL_ROWS - 1) && in_range(level_fnodel[1], 0, I32_MAX) &&
       in_range(halfmove, 0, 255);
  for (int s = 0; ok && s < 64; s++) {
    ok = in_range(squares[s], EMPTY, BKING);
    start.b.sq[s] = uint8_t(squares[s]);
  }
  if (!ok || !valid_start(start.b)) {
    not_a_game_file();
    return -1;
  }
  size_t len = std::strlen(opponent);
  while (len > 0 && opponent[len - 1] == '\r') opponent[--len] = 0;
  std::snprintf(opponent_name, NAME_SIZE, "%.*s", GAM_NAME_MAX, opponent);
  level = int(level_fnodel[0]);
  node_limit = level_fnodel[1];
  if (level != 0) set_level(level);
  else abstimlimit = 0;
  log_printf("Partie aus %s geladen, Gegner: %s, Level:%d, Fnodel: %ld\n", name, opponent_name, level,
             long(node_limit));
  game_boards[0] = board = start.b;
  for (int k = 0; k < MOVE_RECORD_WORDS; k++) move_records[0][k] = k < 3 ? start.record[k] : 0;
  zugnr = 0;
  init_location(1);
  jntk = 0;
  locations[1].halfmove = uint8_t(halfmove);
  // 5. The plies, as long as each is whole and legal.
  int i = 1;
  for (; i < MAX_PARTIEZUEGE; i++)
    if (!read_ply(f, i)) break;
  if (i == MAX_PARTIEZUEGE && std::getc(f) != EOF) {
    char text[64];
    std::snprintf(text, sizeof text, "*** MAX_PARTIEZUEGE >= %d ueberschritten!", i);
    display_hooks.show_message(text);
    log_printf("%s\n", text);
  }
  game_end = zugnr = i;
  return 0;
}

void write_gam(FILE* f) {
  std::fprintf(f, "%s %s\n", program_name, version_text);
  std::fprintf(f, "%s\n", opponent_name);
  std::fprintf(f, "%d %ld\n", level, long(node_limit));
  for (int s = 0; s < 64; s++) std::fprintf(f, " %d", game_boards[0].sq[s]);
  std::fputc('\n', f);
  write_position_line(f, game_boards[0], move_records[0]);
  int halfmove = locations[1].halfmove;
  std::fprintf(f, "%d\n", halfmove);
  for (int i = 1; i < game_end; i++) {
    write_position_line(f, game_boards[i], move_records[i]);
    for (int k = 0; k < 3; k++) write_move(f, MOVE(move_records[i][3 + k]), k < 2 ? " " : "\n");
    halfmove = irreversible_move(game_moves[i]) ? 0 : (halfmove + 1) & 0xff;
    std::fprintf(f, "%d\n", halfmove);
    write_move(f, game_moves[i], "\n");
  }
}

void load(const char* name, const char*) {
  // 1.-4. Learning off; the name, asked for when it holds '*'; the file, or with ".gam".
  swlearn = 0;
  bool ask = std::strchr(name, '*') != nullptr;
  char given[NAME_SIZE], file[NAME_SIZE + 8];
  FILE* f = nullptr;
  while (!f) {
    if (ask) {
      ICS_input("gib Dateinamen: ", "all", given, sizeof given);
      cut_newline(given);
      size_t n = std::strlen(given);
      while (n > 0 && given[n - 1] == '\r') given[--n] = 0;
      if (given[0] == 'q' || given[0] == '0') return;
    } else {
      std::snprintf(given, sizeof given, "%s", name);
    }
    size_t len;
    pgn_game_number(given, &len);
    std::snprintf(file, sizeof file, "%.*s", int(len), given);
    if (!(f = open_file(file, "r"))) {
      std::snprintf(file + len, sizeof file - len, ".gam");
      f = open_file(file, "r");
    }
    if (!f) {
      display_hooks.show_message("konnte Datei nicht oeffnen!");
      if (!ask) return;
    }
  }
  log_printf("gamfilnam= <%s>\n", given);
  // 6. PGN by the name or by the text; the file has one owner, closed here.
  static char line[PGN_LINE_SIZE];
  line[0] = 0;
  bool pgn = strcasestr(file, ".pgn") != nullptr || starts_like_pgn(f);
  int r = pgn ? load_pgnfile(f, given, line, MAX_PARTIEZUEGE) : read_gam(f, given);
  std::fclose(f);
  // 7.-8. The game stands at its start, or at its end after an error.
  if (r == 0) {
    zugnr = 1;
    Partieende = GAME_RUNNING;
    char text[NAME_SIZE + 32];
    std::snprintf(text, sizeof text, "Partie %.1000s geladen", given);
    display_hooks.show_message(text);
  } else {
    zugnr = game_end;
  }
  board = game_boards[zugnr - 1];
  for (int k = 0; k < MOVE_RECORD_WORDS; k++) current_move_record[k] = move_records[zugnr - 1][k];
  last_game_move = zugnr > 1 ? game_moves[zugnr - 1] : 0;
  init_db();
  engine_clock_running = 0;
  swre = 0;
  notify_record_position();
  display_hooks.show_board();
}

void io_load() { load("*.pgn", ".pgn"); }

void io_save() {
  // 1.-2. The name; a PGN name is appended to, any other replaced after a clean write.
  char name[NAME_SIZE], tmp[COMMIT_NAME_SIZE];
  bool pgn_name = false;
  FILE* f = nullptr;
  while (!f) {
    ICS_input("gib Dateinamen ", "%s", name, sizeof name);
    if (name[0] == 'q' || name[0] == '0') return;
    pgn_name = strcasestr(name, ".pgn") != nullptr;
    f = pgn_name ? open_file(name, "a") : open_replacing(name, tmp);
    if (!f) display_hooks.show_message("konnte Datei nicht oeffnen!");
  }
  // 3.-5.
  if (pgn_name && !pgn_mode) io_pgn();
  if (pgn_mode) write_pgn(f);
  else write_gam(f);
  if (pgn_name) close_appended(f, name);
  else commit_replacing(f, tmp, name);
  display_hooks.show_board();
}
