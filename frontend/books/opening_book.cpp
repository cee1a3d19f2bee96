/*
 * Loads the opening books and sets the book switch and the material limit by the outcome. For the
 * main book a usable image is preferred to converting the text, while the tournament text is
 * converted whenever it is there. Both books pass through the same shared file names and the same
 * main_book slot, so the tournament book has to be read first and moved out before the main book
 * follows.
 */
#include "books/opening_book.h"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/data_files.h"
#include "base/display_hooks.h"
#include "base/edition.h"
#include "base/log_streams.h"
#include "books/book_image.h"
#include "books/book_keys.h"
#include "books/book_text.h"
#include "system/files.h"

int book_limit = NO_BOOK_LIMIT;
int own_book_off;
int swrepairbook;
int swbook;
int swbs, swbz, swbzh;
int swbec = 1;

namespace {

constexpr const char* TOURNAMENT_TEXT = "turnier.bok";
constexpr const char* TOURNAMENT_IMAGE = "turnier.bin";
constexpr const char* REPAIR_COPY = "repair.bok";

// snprintf returns the length it needed, so a result of at least the buffer size means the name
// was cut; such a name is refused because it could denote another file.
bool set_names(const char* text, const char* image) {
  int n = std::snprintf(book_text_name, sizeof book_text_name, "%s", text);
  if (n < 0 || n >= int(sizeof book_text_name)) return false;
  n = std::snprintf(book_image_file, sizeof book_image_file, "%s", image);
  return n >= 0 && n < int(sizeof book_image_file);
}

// 2. The tournament book: converted whenever its text exists, then its image read.
void read_tournament_book() {
  set_names(TOURNAMENT_TEXT, TOURNAMENT_IMAGE);
  bool written = false;
  if (FILE* text = fopen_dir(TOURNAMENT_TEXT, "r"))
    written = read_ascii_book(text, logfile, false);
  else
    log_printf("kein ASCII-Turnierbuch gefunden, macht nix\n");
  // Tried even when no text was converted, so an image left from an earlier run still serves. The
  // last argument of read_binary_book is then true; it is false only for an image written just
  // now.
  FILE* image = fopen_dir(TOURNAMENT_IMAGE, "rb");
  if (!image) {
    log_printf("kein bin.Turnierbuch gefunden!\n");
  } else if (read_binary_book(image, logfile, !written) != 0) {
    log_printf("Problem bei read_binary Turnierbuch\n");
  } else {
    // The old tournament book goes first, as the assignment overwrites its slot. Resetting
    // main_book afterwards keeps both slots from naming the same book, which the later release of
    // main_book would otherwise hit.
    release_book(&tournament_book);
    tournament_book = main_book;
    main_book = LOADED_BOOK{};
  }
}

// 3. Converts the opened text of the main book and reads the new image; true when loaded.
bool convert_main_book(FILE* text) {
  // A text that is itself called repair.bok, in whatever directory, is read without repair, since
  // the corrected copy would go to the file name being read.
  bool repair = swrepairbook && EDITION.edition == EDITION_MIRKOLUCI && std::strcmp(file_part(book_text_name), REPAIR_COPY) != 0;
  bool written = read_ascii_book(text, logfile, repair);
  FILE* image = fopen_dir(book_image_file, "rb");
  if (!image) {
    log_printf("konnte BinBook nicht oeffnen!\n");
    return false;
  }
  // The image just written is current, also for a text whose time lies ahead of the clock.
  return read_binary_book(image, logfile, !written) == 0;
}

// 3. The main book: its image when current, else its text converted.
bool read_main_book(const char* name) {
  char image_name[IMAGE_NAME_SIZE];
  if (!book_image_name(name, image_name, sizeof image_name) || !set_names(name, image_name)) {
    log_printf("Buchname zu lang: %.64s...\n", name);
    return false;
  }
  if (FILE* image = fopen_dir(book_image_file, "rb")) {
    if (read_binary_book(image, logfile) == 0) return true;
    if (FILE* text = fopen_dir(book_text_name, "r")) return convert_main_book(text);
    log_printf("und kein ASCII-Buch gefunden!\n");
    return false;
  }
  if (FILE* text = fopen_dir(book_text_name, "r")) return convert_main_book(text);
  return false;
}

}  // namespace

bool book_image_name(const char* text, char* out, int size) {
  const char* base = file_part(text);
  const char* dot = std::strrchr(base, '.');
  // The dot is looked for in the file-name part only, but the length counts from the start of
  // text, so the directory is kept: "books/main.bok" keeps 10 characters and gives
  // "books/main.bin", "dir.x/main" gives "dir.x/main.bin", and "main.bin" gives "main.bin.bin".
  int keep = dot && std::strcmp(dot, ".bin") != 0 ? int(dot - text) : int(std::strlen(text));
  int n = std::snprintf(out, size_t(size), "%.*s.bin", keep, text);
  return n >= 0 && n < size;
}

void open_book(const char* name) {
  // 1.
  log_printf("Eroeffnungbuch := %s\n", name);
  display_hooks.show_message("Eroeffnungsbuch wird gelesen");
  std::time_t start = std::time(nullptr);
  book_inconsistencies = book_repairs = book_promotions = 0;
  forget_book_key_text();
  // 2.-4.
  if (EDITION.edition == EDITION_MIRKOLUCI) read_tournament_book();  // the older edition has none
  if (read_main_book(name)) {
    book_limit = min_mbtot;
    swbook = 1;
  } else {
    // Drops a main book left from an earlier call, so a failed reading does not leave the old one
    // in place. book_limit keeps its value; the switch going off is what marks the failure.
    release_book(&main_book);
    char text[BOOK_NAME_SIZE + 48];
    std::snprintf(text, sizeof text, "kein Eroeffnungsbuch (%s) gefunden!", name);
    display_hooks.show_message(text);
    swbook = 0;
  }
  // 5.
  log_printf("Zeit zum Buchlesen: %ld Sek.\n", long(std::time(nullptr) - start));
  if (book_inconsistencies) log_printf("book_inconsistencies %d\n", book_inconsistencies);
  if (book_repairs) log_printf("book_repairs %d\n", book_repairs);
  if (book_promotions) log_printf("book_promotions %d\n", book_promotions);
  display_hooks.show_message("");
}
