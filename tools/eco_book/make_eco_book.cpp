// make_eco_book ECO_PGN DIR: writes the opening book "opening.bok" and the key files "eco.key"
// (ECO code) and "lang.key" (opening name) from a PGN file of named openings into DIR. A game
// that does not parse is named on standard error and left out; each file is written whole or not
// at all. A missing input or one without any line writes nothing and still ends with 0, so the
// build goes on without a book.
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "base/data_files.h"
#include "base/display_hooks.h"
#include "base/move_text.h"
#include "eco_lines.h"
#include "files/file_commit.h"
#include "perft_count.h"

namespace {

const char* const OUTPUTS[] = {"opening.bok", "eco.key", "lang.key"};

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
    remove_outputs(dir);
    return 0;
  }
  for (const std::string& p : eco.problems)
    std::fprintf(stderr, "make_eco_book: %s: left out of the book\n", p.c_str());
  if (eco.lines.empty()) {
    std::fprintf(stderr, "make_eco_book: no line of %s parses: no opening book written\n", source);
    remove_outputs(dir);
    return 0;
  }
  // Each file whole; a failed one takes the others with it.
  std::error_code made;
  std::filesystem::create_directories(dir, made);
  bool ok = write_whole(in_dir(dir, "eco.key"), [&](FILE* f) { write_keys(f, eco, false); }) &&
            write_whole(in_dir(dir, "lang.key"), [&](FILE* f) { write_keys(f, eco, true); }) &&
            write_whole(in_dir(dir, "opening.bok"), [&](FILE* f) { write_book(f, source, eco); });
  if (!ok) {
    std::fprintf(stderr, "make_eco_book: the book could not be written into %s\n", dir.c_str());
    remove_outputs(dir);
    return 1;
  }
  std::printf("make_eco_book: %zu lines of %s (%zu left out) in %s\n", eco.lines.size(), source, eco.problems.size(),
              dir.c_str());
  return 0;
}
