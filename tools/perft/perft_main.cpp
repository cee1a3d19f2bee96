// perft [--divide] DEPTH [FEN]: counts legal move paths; --divide (anywhere on the line) lists
// each root move with its count.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/data_files.h"
#include "base/move_text.h"
#include "perft_count.h"

namespace {
// Separates the divide switch from the plain words, takes the first word as the depth and the rest
// as the position, and prints the total, preceded by the root moves if asked. perft_init runs
// before perft_setup, and both kinds of count start from the search board that perft_setup leaves.
const char* const start_fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

int usage() {
  std::fprintf(stderr, "usage: perft [--divide] DEPTH [FEN] (--divide may stand anywhere)\n");
  return 1;
}
}  // namespace

int main(int argc, char** argv) {
  set_program_path(argv[0]);
  bool divide = false;
  std::vector<const char*> words;
  for (int i = 1; i < argc; i++) {
    if (std::strcmp(argv[i], "--divide") == 0) divide = true;
    else words.push_back(argv[i]);
  }
  if (words.empty()) return usage();
  char* end;
  long depth = std::strtol(words[0], &end, 10);
  // Parsing stops at the x of 5x, so *end is not zero and the word is refused.
  if (*end || depth < 0 || depth > 12) return usage();
  std::string fen;
  // An unquoted FEN arrives as several words and is joined again with single blanks.
  for (size_t i = 1; i < words.size(); i++) {
    if (!fen.empty()) fen += ' ';
    fen += words[i];
  }
  if (fen.empty()) fen = start_fen;

  perft_init();
  std::string error;
  if (!perft_setup(fen.c_str(), error)) {
    std::fprintf(stderr, "perft: bad FEN (%s): %s\n", error.c_str(), fen.c_str());
    return 1;
  }
  uint64_t total = 0;
  // Depth 0 has no root moves to list, so it takes the plain count.
  if (divide && depth > 0) {
    static PERFT_DIVIDE moves[400];
    int n = perft_divide(int(depth), moves, 400);
    for (int k = 0; k < n; k++) {
      char text[6];
      coord_text(moves[k].move, text);
      std::printf("%s %llu\n", text, static_cast<unsigned long long>(moves[k].nodes));
      total += moves[k].nodes;
    }
  } else {
    std::string failure;
    total = perft(int(depth), PERFT_CHECKS{}, failure).nodes;
  }
  std::printf("nodes %llu\n", static_cast<unsigned long long>(total));
  return 0;
}
