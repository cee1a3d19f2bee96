// diagview: prints the diag records of a running engine and its search worker once a second.
// It only reads the section; it never creates or writes one.
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "base/data_files.h"
#include "base/move_text.h"
#include "search/diag_section.h"
#include "system/process.h"
#include "system/shared_memory.h"

namespace {

constexpr int SHOWN_MOVES = 10;
constexpr int PLY_MAX = 12;

// The long text of a move word without its padding blank; "???" for a square off the board.
void print_move_word(int32_t word) {
  MOVE m = MOVE(word);
  if (move_from(m) >= 64 || move_to(m) >= 64) {
    std::fputs("???", stdout);
    return;
  }
  char text[MOVE_TEXT_SIZE];
  int n = move_to_text(text, m);
  if (n > 0 && text[n - 1] == ' ') text[n - 1] = 0;
  std::fputs(text, stdout);
}

void print_record(const DIAG_RECORD* r) {
  static const DIAG_RECORD zero{};
  if (!r) r = &zero;
  std::printf("%2d/%2d %9ld  ", diag_word(r, 2), diag_word(r, 3), long(diag_word(r, 0)));
  int ply = diag_word(r, 4);
  ply = ply < 0 ? 0 : ply > PLY_MAX ? PLY_MAX : ply;
  for (int i = 0; i < SHOWN_MOVES && i < ply; i++) print_move_word(diag_word(r, 5 + i));
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  set_program_path(argc > 0 ? argv[0] : "");
  if (argc != 2) {
    std::printf("Error: argc != 2\n");
    return -1;
  }
  int pid = std::atoi(argv[1]);
  const char* rounds_text = std::getenv("DIAGVIEW_ROUNDS");
  long rounds = rounds_text ? std::atol(rounds_text) : 0;
  SHARED_SECTION section;
  const DIAG_RECORD* records = nullptr;
  for (long round = 1;; round++) {
    if (!records) {
      int err = 0;
      int r = open_diag_readonly(pid, &section, &err);
      if (r == SECTION_OK) {
        records = static_cast<const DIAG_RECORD*>(section.view);
      } else if (!(r == SECTION_FAILED && err == ENOENT)) {
        std::printf(r == SECTION_MAP_FAILED ? "Error CreateView %d\n" : "Error CreateFileMapping %d\n", err);
        return -1;
      }
    }
    for (int i = 0; i < DIAG_PROCESSES; i++) print_record(records ? &records[i] : nullptr);
    std::printf("\n");
    std::fflush(stdout);
    if (rounds > 0 && round >= rounds) return 0;
    sleep_ms(1000);
  }
}
