/*
 * Saves the current position either as one EPD line or as a record of short lines that the
 * position editor reads back by their first characters. write_position settles the file, the
 * format and the open mode first, then takes the target moves and the comment, and puts out the
 * board last. An existing file is searched for positions beforehand, which decides between
 * appending and replacing. last_pos_file and last_comment carry answers over to the next call as
 * suggestions, and the target moves come from the global list the editor fills.
 */
#include "positions/position_file.h"

#include <cstdio>
#include <cstring>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "board/game_moves.h"
#include "input/line_input.h"
#include "input/move_entry.h"
#include "notation/epd_file.h"
#include "notation/fen_epd.h"
#include "notation/notation_san.h"
#include "notation/target_moves.h"
#include "shared/edition_hooks.h"
#include "system/files.h"

char last_pos_file[POS_NAME_SIZE];
char last_comment[POS_NAME_SIZE];

namespace {

constexpr int ANSWER_SIZE = 251;  // solution and comment answers: 250 characters
constexpr int SOLUTION_SIZE = 64;

// The format must hold exactly one %s, which takes the name.
void report(const char* format, const char* name) {
  char text[POS_NAME_SIZE + 48];
  std::snprintf(text, sizeof text, format, name);
  show_and_log_line(text);
}

// Asks with the suggestion shown after the prompt; an empty answer takes it.
void ask_line(const char* prompt, const char* suggestion, char* out, int size) {
  // A null or empty suggestion is not shown, and with it an empty answer stays empty.
  char text[4 * POS_NAME_SIZE];
  if (suggestion && suggestion[0]) std::snprintf(text, sizeof text, "%s(%s) ", prompt, suggestion);
  else std::snprintf(text, sizeof text, "%s", prompt);
  ICS_input(text, "all", out, size);
  cut_newline(out);
  if (!out[0] && suggestion) std::snprintf(out, size_t(size), "%.*s", size - 1, suggestion);
}

// Double quotes would end the EPD string early.
void unquote(char* text) {
  for (char* p = text; *p; p++)
    if (*p == '"') *p = '\'';
}

// The result picks the format for the whole of write_position, from the title question to the
// board.
bool is_epd_name(const char* name) { return std::strstr(name, ".epd") || std::strstr(name, ".cor"); }

// The file-name part of a name without its extension.
void base_name(const char* name, char* out, int size) {
  // Only the last dot is cut: "a.b.pos" gives "a.b".
  std::snprintf(out, size_t(size), "%s", file_part(name));
  if (char* dot = std::strrchr(out, '.')) *dot = 0;
}

// The last id (EPD) or "P" title of an existing file; false when it holds no position.
bool last_name_in(FILE* f, bool epd, const char* file, char* last, int size) {
  static char line[EPD_LINE_SIZE];
  bool holds = false;
  last[0] = 0;
  int r;
  // Only 0 ends the loop, so a line reported as binary (-1) does not stop the search. Each hit
  // overwrites last, which leaves the final one.
  while ((r = read_record_line(f, line, sizeof line)) != 0) {
    if (epd) {
      const char* ops = skip_epdfen(line);
      if (!ops) continue;
      // A position without an id still counts, so the file will be appended to; last then keeps
      // the id of an earlier line or stays empty.
      holds = true;
      const char* id = std::strstr(ops, "id \"");
      if (!id) {
        log_printf("keine id vorhanden in: %s\n", file);
        continue;
      }
      id += 4;
      const char* end = std::strchr(id, '"');
      int n = end ? int(end - id) : int(std::strlen(id));
      std::snprintf(last, size_t(size), "%.*s", n, id);
    } else if (line[0] == 'P') {
      holds = true;
      const char* t = line + 1;
      while (*t == ' ') t++;
      std::snprintf(last, size_t(size), "%.*s", size - 1, t);
    }
  }
  return holds;
}

// The target moves as SAN of the game position, blank-separated.
void targets_as_san(char* out, int size) {
  out[0] = 0;
  // The legal list must be fresh before legal_entry_of looks the targets up in it.
  gen_game_moves();
  for (int t = 0; t < seeked_movcnt && t < MAX_TARGET_MOVES; t++) {
    // The editor stores a target from a "#" line as a pawn move whatever the piece is; the legal
    // entry supplies the real one. A target that is not in the list is written as stored.
    MOVE m = legal_entry_of(target_moves[t]);
    if (!m) m = target_moves[t];
    char san[SAN_TEXT_SIZE];
    intern_to_san(m, san);
    size_t used = std::strlen(out);
    std::snprintf(out + used, size_t(size) - used, "%s%s", used ? " " : "", san);
  }
}

// The five characters of a ".pos" target line: squares and the promotion letter or a blank.
void target_text(MOVE m, char out[6]) {
  // The mask keeps both squares within 0 to 63. From 12 to 28 gives "e2e4": 12 & 7 = 4 is the file
  // e and 12 >> 3 = 1 the rank 2, and 28 >> 3 = 3 is the rank 4.
  int from = move_from(m) & 63, to = move_to(m) & 63;
  out[0] = char('a' + (from & 7));
  out[1] = char('1' + (from >> 3));
  out[2] = char('a' + (to & 7));
  out[3] = char('1' + (to >> 3));
  out[4] = (m & MV_PROMO) ? promo_letters_german[move_promo_index(m)] : ' ';
  out[5] = 0;
}

// A typed solution ("e2e4", "e2-e4", "e7e8D") as a legal move; false when it is none.
bool typed_solution(const char* text, MOVE* move) {
  char coords[8];
  int n = 0;
  for (const char* p = text; *p && n < 6; p++) {
    // A separator is dropped only right after the first square, so "e2-e4" and "e2xe4" both become
    // "e2e4".
    if ((*p == '-' || *p == 'x') && n == 2) continue;
    if (*p == ' ') break;
    coords[n++] = *p;
  }
  coords[n] = 0;
  coord_to_intern(coords, move);
  // Text that yields no two squares of the board is refused here, before the move list is built
  // and searched.
  if (move_from(*move) >= 64 || move_to(*move) >= 64) return false;
  gen_game_moves();
  return find_legal_move(move) != 0;
}

}  // namespace

void write_position(const char* name) {
  char file[POS_NAME_SIZE], title[POS_NAME_SIZE] = "", comment[POS_NAME_SIZE];
  const char* mode = "w";
  // append keeps what the file holds; it is set for a file with positions in it and for a new EPD
  // file. collection marks the case of appending to a file that is not EPD, where the record needs
  // a "P" line in front so that it can be found by title.
  bool append = false, collection = false;
  // 1. The file and the name of the position.
  if (name) {
    // With a name given, mode stays "w", so the former contents of the file are replaced without a
    // question.
    std::snprintf(file, sizeof file, "%s", name);
    std::snprintf(comment, sizeof comment, "Letzte Position");
  } else {
    char prompt[POS_NAME_SIZE + 64];
    std::snprintf(prompt, sizeof prompt, "Stellung in Datei schreiben. Gib Dateiname:%s%s%s", last_pos_file[0] ? "(" : "",
                  last_pos_file, last_pos_file[0] ? ")" : "");
    ICS_input(prompt, "all", file, sizeof file);
    cut_newline(file);
    if (!file[0] || file[0] == ' ') std::snprintf(file, sizeof file, "%s", last_pos_file);
  }
  bool epd = is_epd_name(file);
  if (!name) {
    char base[POS_NAME_SIZE];
    base_name(file, base, sizeof base);
    if (FILE* f = std::fopen(file, "r")) {
      char last[POS_NAME_SIZE];
      bool holds = last_name_in(f, epd, file, last, sizeof last);
      std::fclose(f);
      if (holds) {
        char suggestion[POS_NAME_SIZE];
        // For EPD the last id is cut after its first dot, so "abc.07" suggests "abc." as the start
        // of the next id. A collection suggests the base name of the file.
        std::snprintf(suggestion, sizeof suggestion, "%s", epd ? last : base);
        if (char* dot = epd ? std::strchr(suggestion, '.') : nullptr) dot[1] = 0;
        char prompt[2 * POS_NAME_SIZE];
        std::snprintf(prompt, sizeof prompt, "Datei enthaelt Stellungen (bis %s); gib Namen der Stellung: ", last);
        ask_line(prompt, suggestion, title, sizeof title);
        append = true;
        collection = !epd;
      } else {
        // A plain record without a "P" line counts as no position for last_name_in, so such a file
        // ends up here and is replaced, not extended.
        char answer[16];
        ICS_input("Datei existiert schon; ueberschreiben(j/n): ", "%s", answer, sizeof answer);
        if (answer[0] != 'j' && answer[0] != 'J') return;
      }
    } else if (epd) {
      char prompt[POS_NAME_SIZE + 40];
      std::snprintf(prompt, sizeof prompt, "Gib Stellungs-Id (z.B. %s.01): ", base);
      ask_line(prompt, nullptr, title, sizeof title);
      append = true;
    }
    mode = append ? "a" : "w";
    // Only a file that is appended to becomes the next default; a plain write clears it.
    if (append) std::snprintf(last_pos_file, sizeof last_pos_file, "%s", file);
    else last_pos_file[0] = 0;
  }
  // 2.
  FILE* f = std::fopen(file, mode);
  if (!f) {
    report("kann Datei %s nicht oeffnen!!!", file);
    return;
  }
  // 3. The title, the solution and the comment.
  if (collection) std::fprintf(f, "\n!\nP %s\n", title);
  char solution[SOLUTION_SIZE * MAX_TARGET_MOVES] = "";
  bool have_solution = false;
  // Targets already in the list are written without a question; the solution is asked for only
  // when there are none and no file name was given.
  if (seeked_movcnt > 0) {
    have_solution = true;
    if (epd) {
      targets_as_san(solution, sizeof solution);
    } else {
      // The editor takes one move from each "#" line, hence a line for every target, with "#?" for
      // moves to avoid.
      for (int t = 0; t < seeked_movcnt && t < MAX_TARGET_MOVES; t++) {
        char text[6];
        target_text(target_moves[t], text);
        std::fprintf(f, "#%s%s\n", target_avoid ? "?" : "", text);
      }
    }
  } else if (!name) {
    char answer[ANSWER_SIZE];
    ICS_input("Loesungszug: ", "all", answer, sizeof answer);
    cut_newline(answer);
    const char* a = answer;
    if (*a == '?') {
      target_avoid = 1;
      a++;
    }
    MOVE m;
    // An answer that does not begin with a square, an empty one included, means no solution. An
    // illegal move is only logged, and the position is still written.
    if (a[0] >= 'a' && a[0] <= 'h' && a[1] >= '1' && a[1] <= '8') {
      if (typed_solution(a, &m)) {
        have_solution = true;
        if (epd) {
          intern_to_san(m, solution);
        } else {
          char text[6];
          target_text(m, text);
          std::fprintf(f, "#%s%s\n", target_avoid ? "?" : "", text);
        }
      } else {
        log_printf("Loesungszug <%s> ist nicht legal\n", a);
      }
    }
  }
  if (!name) {
    gui_hooks.comment_prompt_hook();
    ask_line("Kommentar: ", append ? last_comment : nullptr, comment, ANSWER_SIZE);
    // Remembered before unquote changes the text, so the suggestion keeps its double quotes.
    std::snprintf(last_comment, sizeof last_comment, "%s", comment);
  }
  // 4.-5. The position.
  if (epd) {
    // The 8 extra characters leave room for "bm " and "; " around a full solution.
    char position[FEN_TEXT_SIZE], part[sizeof solution + 8] = "";
    pos_to_epd(board, position);
    if (have_solution) std::snprintf(part, sizeof part, "%cm %s; ", target_avoid ? 'a' : 'b', solution);
    unquote(title);
    unquote(comment);
    // part is empty or ends in a blank, so no blank stands before "id" in the format.
    std::fprintf(f, "%s %sid \"%s\"; c0 \"%s\";\n", position, part, title, comment);
  } else {
    std::fprintf(f, "!%s\n", comment);
    // The blank after each piece matters, as the editor splits the line into words there. Square
    // 12 is written as e2.
    for (int s = 0; s < 64; s++)
      if (board.sq[s] != EMPTY && board.sq[s] <= BKING)
        std::fprintf(f, "%c%c%c ", german_letters[board.sq[s]], 'a' + (s & 7), '1' + (s >> 3));
    std::fprintf(f, "\n");
    // Without this line the editor keeps the NO_EP it sets before reading.
    if (board.ep < 64) std::fprintf(f, "EP%c%c\n", 'a' + (board.ep & 7), '1' + (board.ep >> 3));
    // The order of the four digits must match the table for "R" in the editor's apply_word: black
    // queen side, black king side, white queen side, white king side. With only White's rights
    // left this is "R0011".
    std::fprintf(f, "R%c%c%c%c\n", board.castling & CR_BQ ? '1' : '0', board.castling & CR_BK ? '1' : '0',
                 board.castling & CR_WQ ? '1' : '0', board.castling & CR_WK ? '1' : '0');
    std::fprintf(f, "%s\n", board.rbtm ? "ZS" : "ZW");
  }
  // 6.
  if (!name) display_hooks.show_message("");
  // The error flag has to be read while the stream is open. fclose is checked as well, because
  // buffered text may fail to reach the disk only then.
  bool failed = std::ferror(f) != 0;
  if (std::fclose(f) != 0 || failed) report("Fehler beim Schreiben von %s", file);
}

// The board is shown again even when the write was given up, as write_position returns no result.
void io_F() {
  write_position(nullptr);
  display_hooks.show_board();
}
