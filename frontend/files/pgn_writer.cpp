/*
 * Writes the game record as one PGN game: tags first, then the moves, then the result. SAN depends
 * on the position, so the moves are replayed from game_boards[0] on the shared board, and the game
 * state saved beforehand is put back afterwards. A running column count passes through moves and
 * comments to decide the line breaks. The engine's colour and last value have to be settled before
 * the player tags and the result text, since both are derived from them.
 */
#include "files/pgn_writer.h"

#include <cstring>
#include <ctime>

#include "base/data_files.h"
#include "base/game_record.h"
#include "base/move_text.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "input/line_input.h"
#include "notation/fen_epd.h"
#include "notation/notation_san.h"
#include "search/search_limits.h"
#include "shared/game_state.h"
#include "shared/run_mode.h"

int pgn_mode;
char pgn_event[PGN_TEXT_SIZE];
char pgn_site[PGN_TEXT_SIZE];
int pgn_comments;

namespace {

constexpr int WRAP_BEFORE_NUMBER = 62;
// The longest result text, "1/2-1/2", has 7 characters, so a result begun at column 72 ends at 79.
constexpr int WRAP_BEFORE_RESULT = 72;
constexpr int WRAP_COMMENT = 78;

// A tag: the value with '\' and '"' escaped.
void write_tag(FILE* out, const char* name, const char* value) {
  std::fprintf(out, "[%s \"", name);
  for (const char* p = value; *p; p++) {
    if (*p == '\\' || *p == '"') std::fputc('\\', out);
    std::fputc(*p, out);
  }
  std::fputs("\"]\n", out);
}

// The engine's name: the program and the version number ("MIRKOLUCI 3.61").
void engine_name(char* out, size_t size) {
  // Skips to the first digit of version_text; without a digit the name ends after the blank.
  const char* number = version_text;
  while (*number && (*number < '0' || *number > '9')) number++;
  std::snprintf(out, size, "%s %s", program_name, number);
}

// The board before ply i tells who played it, so i must be at least 1.
bool engine_ply(int i) { return game_boards[i - 1].rbtm == colcmp; }

// The start differs from the standard one in a way a FEN tag has to say.
bool needs_fen(const BOARD& b) {
  return std::memcmp(b.sq, start_board.sq, sizeof b.sq) != 0 || b.rbtm != WHITE ||
         b.castling != (CR_WK | CR_WQ | CR_BK | CR_BQ) || b.ep != NO_EP || Zugnr_Offset != 0 ||
         locations[1].halfmove != 0;
}

// 5. A game just loaded or set up: the engine's colour and last value from the records.
void colour_from_records() {
  // Acts only at the start of a record that holds moves, and only if its last ply has a nonzero
  // third field. That field marks plies with an engine value; the first such ply gives the
  // engine's colour.
  if (zugnr > 1 || game_end <= 1 || move_records[game_end - 1][2] == 0) return;
  last_value = move_records[game_end - 1][0];
  for (int i = 1; i < game_end; i++)
    if (move_records[i][2] != 0) {
      colcmp = game_boards[i - 1].rbtm;
      break;
    }
}

// The comment after ply i; count is the column count.
void write_comment(FILE* out, int i, int* count) {
  char time_text[32] = "", value_text[VALUE_TEXT_SIZE] = "";
  long t = game_boards[i].move_time;
  // Seconds become minutes and seconds: 75 gives "1:15". A zero time leaves the text empty.
  if (t != 0) std::snprintf(time_text, sizeof time_text, "%ld:%02ld", t / 60, t % 60);
  if (move_records[i][2] != 0 && engine_ply(i)) {
    const char* v = valstr(move_records[i][0]);
    int n = 0;
    // Blanks are dropped from the value text, which is cut to fit the buffer.
    for (; *v; v++)
      if (*v != ' ' && n < VALUE_TEXT_SIZE - 1) value_text[n++] = *v;
    value_text[n] = 0;
  }
  int tl = int(std::strlen(time_text)), vl = int(std::strlen(value_text));
  if (!tl && !vl) return;
  // The 8 is a flat allowance for braces, blanks, slash and depth. With a 4-character time and a
  // 5-character value the comment counts 17, so at column 62 it goes to a new line (79 > 78).
  if (*count + tl + vl + 8 > WRAP_COMMENT) {
    std::fputc('\n', out);
    *count = 0;
  }
  std::fputs("{ ", out);
  if (tl && vl) std::fprintf(out, "%s/%d %s", value_text, move_records[i][1], time_text);
  else if (vl) std::fprintf(out, "%s/%d 0:00", value_text, move_records[i][1]);
  else std::fputs(time_text, out);
  std::fputs(" } ", out);
  *count += tl + vl + 8;
}

// 10. The moves, replayed from the start on a copy of the game state.
void write_moves(FILE* out, int* count) {
  static LOCATION saved_locations[LOCATION_SLOTS];
  std::memcpy(saved_locations, locations, sizeof locations);
  BOARD saved_board = board;
  MOVE saved_last = last_game_move;
  int saved_zugnr = zugnr, saved_disamb = san_nodisamb;
  long saved_nodes = nodes;
  // Cleared for the replay, so the moves come out the same whatever the switch was; restored
  // below.
  san_nodisamb = 0;
  board = game_boards[0];
  init_db();
  int number = Zugnr_Offset + 1;
  for (int i = 1; i < game_end; i++) {
    zugnr = i;
    bool white = board.rbtm == WHITE;
    if (white) {
      // Only White's moves are tested here, which keeps a move number on the same line as its
      // move.
      if (*count > WRAP_BEFORE_NUMBER) {
        std::fputc('\n', out);
        *count = 0;
      }
      // From a White start without an offset, ply 19 is move 10, and "10. " takes four columns
      // instead of three. A game that starts with Black gets "1... " once, at ply 1.
      std::fprintf(out, "%d. ", number);
      *count += i > 18 ? 4 : 3;
    } else if (i == 1) {
      *count += std::fprintf(out, "%d... ", number);
    }
    gen_game_moves();
    MOVE m = 0;
    // The list starts at index 1 and MV_BAD entries are not playable. The matching list entry is
    // used rather than the recorded move because it carries the check and mate marks.
    for (int k = 1; k < zugliste_len && !m; k++)
      if (!(zugliste[k] & MV_BAD) && movcmp(&game_moves[i], &zugliste[k]) == 0) m = zugliste[k];
    // A recorded move that is not legal here ends the move text; the result is still written after
    // it.
    if (!m) break;
    char san[SAN_TEXT_SIZE];
    int len = intern_to_san(m, san);
    std::fprintf(out, "%s ", san);
    *count += len + 1;
    if (pgn_comments) write_comment(out, i, count);
    // Move generation and SAN conversion ran since the last init_db, so the search data is set up
    // again before update_board.
    init_db();
    update_board(m);
    if (!white) number++;
  }
  san_nodisamb = saved_disamb;
  zugnr = saved_zugnr;
  board = saved_board;
  last_game_move = saved_last;
  nodes = saved_nodes;
  std::memcpy(locations, saved_locations, sizeof locations);
  // Board and locations must be back first: init_db and the legal move list are rebuilt from the
  // restored position.
  init_db();
  gen_game_moves();
}

// Asks a text of at most PGN_TEXT_SIZE - 1 characters.
void ask_text(const char* prompt, char* out) {
  // Zero-filled, so copying the full 130 bytes reads defined data and a short answer stays
  // terminated.
  char answer[PGN_TEXT_SIZE + 1] = {};
  ICS_input(prompt, "all", answer, PGN_TEXT_SIZE);
  cut_newline(answer);
  std::memcpy(out, answer, PGN_TEXT_SIZE - 1);
  out[PGN_TEXT_SIZE - 1] = 0;
}

}  // namespace

void pgn_result(char* out) {
  int outcome;  // 1 the engine wins, -1 it loses, 0 a draw, 2 unknown
  switch (Partieende) {
    case GAME_RUNNING:
      // A running game gets a result only when it is being left by agreed draw or for a new game.
      // The last value then decides: -40 is a loss, 33 a win, and -32 to 32 a draw.
      if (leave_game && (remis_agreed || new_game_request)) outcome = last_value < -32 ? -1 : last_value > 32 ? 1 : 0;
      else outcome = 2;
      break;
    case STALEMATE:
    case REPETITION:
    case FIFTY_MOVES:
    case MATERIAL_DRAW:
      outcome = 0;
      break;
    case ENGINE_MATED:
    case 400:  // lost on time
    case ENGINE_RESIGNS:
      outcome = -1;
      break;
    case ENGINE_MATES:
    case OPPONENT_RESIGNS:
      outcome = 1;
      break;
    default:
      outcome = 2;
  }
  const char* text = "*";
  if (outcome == 0) text = "1/2-1/2";
  else if (outcome == 1) text = colcmp == WHITE ? "1-0" : "0-1";
  else if (outcome == -1) text = colcmp == WHITE ? "0-1" : "1-0";
  std::snprintf(out, PGN_RESULT_SIZE, "%s", text);
}

void io_pgn() {
  if (pgn_mode) {
    pgn_mode = 0;
    // Switching off clears both texts; the comment choice stays until the next switching on.
    pgn_event[0] = pgn_site[0] = 0;
    return;
  }
  pgn_mode = 1;
  ask_text("gib Event-Feld ", pgn_event);
  ask_text("gib Site-Feld ", pgn_site);
  char answer[8];
  ICS_input("sollen Zeiten und Bewertung als Kommentare erscheinen(j/n): ", "all", answer, sizeof answer);
  pgn_comments = answer[0] == 'j' || answer[0] == 'J';
}

void write_pgn(FILE* out) {
  // 1.-4. Event, Site, Date, Round, the engine's name.
  write_tag(out, "Event", pgn_event);
  write_tag(out, "Site", pgn_site);
  std::time_t t = game_start_time;
  std::tm local{};
  localtime_r(&t, &local);
  std::fprintf(out, "[Date \"%4d.%02d.%02d\"]\n", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  std::fprintf(out, "[Round \"%d\"]\n", partie_nr);
  char engine[PROGRAM_DIR_SIZE + 16];
  engine_name(engine, sizeof engine);
  // 5.-7. The players and the result.
  colour_from_records();
  // colcmp may just have been taken from the records above, so the tags cannot be written earlier.
  write_tag(out, "White", colcmp == WHITE ? engine : opponent_name);
  write_tag(out, "Black", colcmp == WHITE ? opponent_name : engine);
  char result[PGN_RESULT_SIZE];
  pgn_result(result);
  std::fprintf(out, "[Result \"%s\"]\n", result);
  // 8. A start other than the standard one.
  if (needs_fen(game_boards[0])) {
    char fen[FEN_TEXT_SIZE];
    pos_to_fen(game_boards[0], fen);
    std::fprintf(out, "[SetUp \"1\"]\n[FEN \"%s\"]\n", fen);
  }
  // 9.-11. The moves and the result.
  std::fputc('\n', out);
  int count = 0;
  write_moves(out, &count);
  if (count > WRAP_BEFORE_RESULT) std::fputc('\n', out);
  // The blank line separates this game from the next one appended.
  std::fprintf(out, "%s\n\n", result);
}
