#include "suites/epd_answer.h"

#include <cstdio>
#include <cstring>

#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "notation/notation_san.h"
#include "shared/game_state.h"
#include "shared/run_mode.h"
#include "system/files.h"

namespace {

constexpr int EPD_FIRST_LINE = 1024;

void append(char* line, const char* text) {
  size_t used = std::strlen(line);
  if (used < EPD_ANSWER_SIZE) std::snprintf(line + used, EPD_ANSWER_SIZE - used, "%s", text);
}

// The first line up to its first "}", else up to the "c" of its first " ce ", else whole.
void cut_answer_line(char* line) {
  if (char* nl = std::strchr(line, '\n')) *nl = 0;
  if (char* brace = std::strchr(line, '}')) {
    brace[1] = 0;
  } else if (char* ce = std::strstr(line, " ce ")) {
    ce[1] = 0;
  }
}

}  // namespace

void append_ce_pv(char* line) {
  append(line, " ce ");
  append(line, valcentstr(bestv[0]));
  append(line, "; pv");
  board = game_boards[0];
  zugnr = 1;
  game_end = 1;
  init_db();
  for (int i = 0; i < PV_len[0] && i < PLY_ARRAY && PV[0][i] != 0; i++) {
    // The move as the legal list has it, with its check and mate marks; the line ends at a
    // move that is not legal here.
    gen_game_moves();
    MOVE m = legal_entry_of(PV[0][i]);
    if (!m) break;
    char san[SAN_TEXT_SIZE];
    intern_to_san(m, san);
    if (san[0] != ' ') append(line, " ");
    append(line, san);
    init_db();
    update_board(m);
  }
  append(line, ";");
}

void write_epd_answer() {
  if (!epd_file_name || zugnr != 2 || PV_len[0] <= 0) return;
  FILE* in = std::fopen(epd_file_name, "r");
  if (!in) return;
  static char line[EPD_ANSWER_SIZE];
  if (!std::fgets(line, EPD_FIRST_LINE, in)) {
    std::fclose(in);
    return;
  }
  // The rest of an over-long first line belongs to it and is dropped with it.
  bool whole = std::strchr(line, '\n') != nullptr;
  int c = 0;
  while (!whole && (c = std::getc(in)) != EOF && c != '\n') {
  }
  cut_answer_line(line);
  append_ce_pv(line);
  log_printf("EPD-Line fuer CA:\n%s\n", line);
  char temp_name[NAME_SIZE + 8];
  std::snprintf(temp_name, sizeof temp_name, "%s.new", epd_file_name);
  FILE* out = std::fopen(temp_name, "w");
  if (!out) {
    std::fclose(in);
    return;
  }
  bool ok = std::fprintf(out, "%s\n", line) > 0;
  char buf[4096];
  size_t n;
  while (ok && (n = std::fread(buf, 1, sizeof buf, in)) > 0) ok = std::fwrite(buf, 1, n, out) == n;
  std::fclose(in);
  if (std::fclose(out) != 0) ok = false;
  if (!ok || !replace_file(temp_name, epd_file_name)) {
    log_printf("EPD-Datei %s nicht geschrieben\n", epd_file_name);
    delete_file(temp_name);
  }
}
