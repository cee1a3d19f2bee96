/*
 * Carries out the user's book commands and refreshes the displays that depend on them. io_B
 * switches the book off or opens another one, and every way out of its loop but q ends in
 * show_book_displays. The other commands answer at once from the current switches; key files
 * chosen by choose_key_files stay in force until reset_book_key clears them.
 */
#include "books/book_commands.h"

#include <cstdio>
#include <cstring>

#include "base/data_files.h"
#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/run_flags.h"
#include "board/search_data.h"
#include "books/hash_book.h"
#include "books/opening_book.h"
#include "input/line_input.h"
#include "shared/edition_hooks.h"

void show_book_displays() {
  if (swbz) gui_hooks.book_list_hook();
  if (swbz) get_next_book();
  if (swbs) get_book_key();
}

void io_B() {
  for (;;) {
    char name[INPUT_LINE_SIZE];
    ICS_input("Gib Eroeffnungsbuch (q=quit):", "all", name, sizeof name);
    cut_newline(name);
    size_t len = std::strlen(name);
    if (len > 0 && name[len - 1] == '\r') name[--len] = 0;
    if (name[0] == 'q') return;
    if (std::strcmp(name, "aus") == 0) {
      swbook = 0;
      out_of_book = 1;
      display_hooks.show_message("Eroeffnungsbuch abgeschaltet");
      log_printf("Eroeffnungsbuch abgeschaltet\n");
      break;
    }
    // The open only tests that the file exists; a name too long for BOOK_NAME_SIZE counts as not
    // found.
    FILE* f = len < size_t(BOOK_NAME_SIZE) ? fopen_dir(name, "r") : nullptr;
    if (f) {
      std::fclose(f);
      swbook = 1;
      open_book(name);
      if (swbook) {  // the game is in the new book again
        out_of_book = 0;
        book_retry = 5;
      }
      break;
    }
    char text[BOOK_NAME_SIZE + 32];
    std::snprintf(text, sizeof text, "Datei %.1000s nicht gefunden", name);
    display_hooks.show_message(text);
  }
  show_book_displays();
}

void io_bk() {
  if (!protocol_mode || inpb) return;
  choose_key_files();
  get_book_key();
  // Clears the key files chosen above, so the choice holds for this one report.
  reset_book_key();
  get_next_book();
  std::printf("\n");
  std::fflush(stdout);
}

void io_bz() {
  log_printf("io_bz: swbookmove = %s\n", swbz ? "TRUE" : "FALSE");
  if (swbz)
    get_next_book();
  else
    display_hooks.show_book_moves(nullptr, 0);
}

void io_bzh() {
  log_printf("io_bz: swhbookmove = %s\n", swbzh ? "TRUE" : "FALSE");
  hash_book_switch();
}

void io_bs() {
  if (swbs) {
    choose_key_files();
    get_book_key();
  } else {
    reset_book_key();
    display_hooks.show_message("");
  }
}
