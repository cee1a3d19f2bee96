// make_eco_book ECO_PGN DIR: writes the opening book "opening.bok" with its image "opening.bin"
// and the key files "eco.key" (ECO code) and "lang.key" (opening name) from a PGN file of named
// openings into DIR. A game that does not parse is named on standard error and left out; each
// file is written whole or not at all. A missing input or one without any line writes nothing
// and still ends with 0, so the build goes on without a book.
#include <cstdio>
#include <set>
#include <string>

#include "base/data_files.h"
#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "book_image.h"
#include "book_text.h"
#include "eco_lines.h"
#include "file_commit.h"
#include "perft_count.h"

namespace {

const char* const OUTPUTS[] = {"opening.bok", "opening.bin", "eco.key", "lang.key"};

std::string in_dir(const std::string& dir, const char* name) {
  return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

// Writes one file through a temporary beside it; body writes the text.
template <class Body>
bool write_whole(const std::string& path, Body body) {
  char tmp[COMMIT_NAME_SIZE];
  FILE* f = open_replacing(path.c_str(), tmp);
  if (!f) {
    std::fprintf(stderr, "make_eco_book: can't create %s\n", tmp);
    return false;
  }
  body(f);
  if (commit_replacing(f, tmp, path.c_str())) return true;
  std::fprintf(stderr, "make_eco_book: can't write %s\n", path.c_str());
  return false;
}

void write_book(FILE* f, const char* source, const ECO_FILE& eco) {
  std::fprintf(f, "; Opening book of the named openings in %s, one line each,\n", source);
  std::fprintf(f, "; written by make_eco_book (origin and licence: tools/eco_book/ORIGIN.md).\n");
  for (const ECO_LINE& l : eco.lines) {
    for (size_t i = 0; i < l.moves.size(); i++) {
      char text[6];
      coord_text(l.moves[i], text, "DTSL");
      std::fprintf(f, i ? " %s" : "%s", text);
    }
    std::fputc('\n', f);
  }
}

// One pair per end position, the first line that reaches it naming it.
void write_keys(FILE* f, const ECO_FILE& eco, bool names) {
  std::set<std::string> seen;
  for (const ECO_LINE& l : eco.lines)
    if (seen.insert(l.end_epd).second)
      std::fprintf(f, "%s\n%s\n", l.end_epd.c_str(), names ? eco_name(l).c_str() : l.eco.c_str());
}

// Converts the written text book into its image and reads the image back; the positions, or -1.
int write_image(const std::string& text_path, const std::string& image_path) {
  std::snprintf(book_text_name, sizeof book_text_name, "%s", text_path.c_str());
  std::snprintf(book_image_file, sizeof book_image_file, "%s", image_path.c_str());
  FILE* text = std::fopen(text_path.c_str(), "r");
  if (!text || !read_ascii_book(text, logfile, false)) return -1;
  FILE* image = std::fopen(image_path.c_str(), "rb");
  if (!image || read_binary_book(image, logfile, false) != 0) return -1;
  int positions = main_book.count[0] + main_book.count[1];
  release_book(&main_book);
  return positions;
}

void remove_outputs(const std::string& dir) {
  for (const char* name : OUTPUTS) std::remove(in_dir(dir, name).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_eco_book ECO_PGN DIR\n");
    return 2;
  }
  set_program_path(argv[0]);
  perft_init();
  install_silent_display_hooks();
  const char* source = argv[1];
  std::string dir = argv[2];
  ECO_FILE eco;
  if (!read_eco_file(source, &eco)) {
    std::fprintf(stderr, "make_eco_book: can't open %s: no opening book written\n", source);
    return 0;
  }
  for (const std::string& p : eco.problems) std::fprintf(stderr, "make_eco_book: %s: left out of the book\n", p.c_str());
  if (eco.lines.empty()) {
    std::fprintf(stderr, "make_eco_book: no line of %s parses: no opening book written\n", source);
    remove_outputs(dir);
    return 0;
  }
  // The key files first, the text book next and its image last, so the image is the newest.
  std::string book = in_dir(dir, "opening.bok"), image = in_dir(dir, "opening.bin");
  bool ok = write_whole(in_dir(dir, "eco.key"), [&](FILE* f) { write_keys(f, eco, false); }) &&
            write_whole(in_dir(dir, "lang.key"), [&](FILE* f) { write_keys(f, eco, true); }) &&
            write_whole(book, [&](FILE* f) { write_book(f, source, eco); });
  int positions = ok ? write_image(book, image) : -1;
  if (positions < 0) {
    std::fprintf(stderr, "make_eco_book: the book could not be written into %s\n", dir.c_str());
    remove_outputs(dir);
    return 1;
  }
  std::printf("make_eco_book: %zu lines of %s (%zu left out), %d book positions, in %s\n", eco.lines.size(), source,
              eco.problems.size(), positions, dir.c_str());
  return 0;
}
