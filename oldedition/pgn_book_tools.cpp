/*
 * Walks through PGN files named one by one and either reports the games the reader finds faulty or
 * writes the usable games into a text book. Both commands share one prompt loop, which opens and
 * closes each PGN file around a callback. The reader puts every game into the same global record,
 * so a game's line must be written before the next one is read.
 */
#include "pgn_book_tools.h"

#include <cstring>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "books/book_text.h"
#include "files/pgn_reader.h"
#include "input/line_input.h"
#include "pgn_games.h"
#include "shared/game_state.h"
#include "system/files.h"
#include "tool_prompts.h"

namespace {

constexpr int ANSWER_SIZE = 5;  // the u/a/q answer: at most 4 characters

// The move as from- and to-square with the German promotion letter; castling as the king's move.
int book_move_text(MOVE m, char out[6]) {
  coord_text(m, out, promo_letters_german);
  return int(std::strlen(out));
}

// Asks for PGN files until '0'; each one opened is handed to work, then closed.
template <typename Work>
void each_pgn_file(Work work) {
  for (;;) {
    char name[TOOL_NAME_SIZE];
    NameAnswer a = ask_tool_name("gib PGN_Dateiname ", name);
    if (a == NameAnswer::END) return;
    if (a == NameAnswer::TOO_LONG) continue;
    FILE* f = std::fopen(name, "r");
    if (!f) {
      log_printf("FEHLER: konnte Datei %s nicht oeffnen!\n", name);
      continue;
    }
    work(f, name);
    std::fclose(f);
  }
}

}  // namespace

void write_book_line(FILE* book, int plies) {
  std::fprintf(book, "!K %s\n", pgn_game_line);
  int column = 0;
  for (int i = 1; i <= plies; i++) {
    char text[8];
    int n = book_move_text(game_moves[i], text);
    // A four-character move needs 6 free columns here but then takes 5, so there is still room for
    // the token when the next move does not fit.
    if (column + n + 2 > BOOK_LINE_CHARS) {  // the move, its blank and the continuation token
      std::fputs("\\\n", book);
      column = 0;
    }
    std::fprintf(book, "%s ", text);
    column += n + 1;
  }
  std::fputc('\n', book);
}

void testpgn() {
  each_pgn_file([](FILE* f, const char* name) {
    PGN_WALK walk;
    start_pgn_walk(&walk, f, name, MAX_PARTIEZUEGE);
    int faulty_games = 0;
    bool faulty, loaded;
    while (next_pgn_game(&walk, &faulty, &loaded)) {
      if (!faulty) continue;
      faulty_games++;
      log_printf("Fehler in %s gefunden! Partie %d\n%s\n", name, walk.number, pgn_game_line);
    }
    if (faulty_games == 0) log_printf("Datei %s ok\n", name);
  });
}

void bookpgn() {
  // 1.-2. The book, new or appended to.
  char book_name[TOOL_NAME_SIZE];
  if (ask_tool_name("gib Buchname(0=exit) ", book_name) != NameAnswer::GIVEN) return;
  const char* mode = "w";
  if (file_exists(book_name)) {
    display_hooks.show_message("Datei gibt's schon");
    char answer[ANSWER_SIZE];
    ICS_input("Datei ueberschreiben (u), anhaengen(a) oder abbrechen(q): ", "%s", answer, sizeof answer);
    // The return below comes before fopen, so an existing book keeps its contents; opening it with
    // "w" would empty it.
    if (answer[0] == 'a') mode = "a";
    else if (answer[0] != 'u') return;
  }
  FILE* book = std::fopen(book_name, mode);
  if (!book) {
    log_printf("FEHLER: konnte Datei %s nicht oeffnen!\n", book_name);
    return;
  }
  // 3.-4. The ply limit, then the PGN files.
  int ply_limit = ask_ply_limit();
  each_pgn_file([book, ply_limit](FILE* f, const char* name) {
    std::fprintf(book, "!\n! Partien aus %s\n!\n", name);
    PGN_WALK walk;
    // The walk reads one ply less than its limit: 40 moves give ply_limit 80, passed as 81, so up
    // to 80 plies are read.
    start_pgn_walk(&walk, f, name, ply_limit + 1);
    int faulty_games = 0;
    bool faulty, loaded;
    while (next_pgn_game(&walk, &faulty, &loaded)) {
      if (faulty) {
        faulty_games++;
        log_printf("Fehler in %s gefunden!\n", name);
      }
      // A faulty game can still be loaded; the moves read from it then go into the book.
      if (!loaded) continue;
      if (pgn_game_has_setup()) {
        log_printf("bookpgn: Partie %d in %s beginnt nicht mit der Grundstellung, uebersprungen\n", walk.number, name);
        continue;
      }
      // game_end is one past the last ply: 61 means 60 plies, which a limit of 80 leaves whole.
      write_book_line(book, game_end - 1 < ply_limit ? game_end - 1 : ply_limit);
    }
    if (faulty_games == 0) log_printf("Datei %s ok\n", name);
  });
  // 5.
  bool bad = std::ferror(book) != 0;
  // ferror has to be asked while the stream is open. fclose writes the buffered rest and can fail
  // itself; it stands first so that it runs even when bad is set.
  if (std::fclose(book) != 0 || bad) {
    char text[TOOL_NAME_SIZE + 40];
    std::snprintf(text, sizeof text, "Fehler beim Schreiben von %s!", book_name);
    display_hooks.show_message(text);
    log_printf("%s\n", text);
  }
  back_to_record_start();
}
