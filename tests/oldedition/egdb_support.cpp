#include "egdb_support.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

#include "base/log_streams.h"
#include "eg_board.h"
#include "eg_probe.h"
#include "eg_state.h"
#include "eg_tables.h"
#include "tables/tbkit.h"

namespace {
const char* gaviota_dir = "/usr/share/gaviotatb/gtb4";
}

std::string egdb_dir() { return std::string(MIRKOL_EGDB_DIR) + "/"; }

void reset_reader(const std::string& dir) {
  static FILE* scratch = std::tmpfile();
  logfile = scratch;
  eg_reset();
  eg_setdir(dir.c_str());
  std::snprintf(egdb_path, sizeof egdb_path, "%s", dir.c_str());
  eg_msg[0] = 0;
  egverbose = 0;
}

bool gaviota_available() {
  static const int men = std::filesystem::exists(gaviota_dir) ? tb_register(gaviota_dir) : 0;
  return men >= 3;
}

int gaviota_score(int wk, int bk, int man, char kind, int man_colour, int side) {
  if (!gaviota_available()) return NO_GAVIOTA;
  int lists[2][16] = {};
  int counts[10] = {};
  int k = kind == 'p' ? 0 : kind == 'r' ? 3 : 4;
  lists[0][15] = wk;
  lists[1][15] = bk;
  lists[man_colour][k * 3] = man;
  counts[man_colour * 5 + k] = 1;
  int id = tb_find_table(counts);
  if (id == 0) return NO_GAVIOTA;
  int tside = side, invert = 0;
  const int* first = lists[0];
  const int* second = lists[1];
  if (id < 0) {
    id = -id;
    tside = 1 - side;
    std::swap(first, second);
    invert = 1;
  }
  TB_INDEX_FN index = tb_index_fn(id, tside);
  if (!index || !tb_registered(id, tside)) return NO_GAVIOTA;
  return tb_probe(id, tside, index(first, second, TB_NO_EP, invert));
}

EG_VALUE expected_value(int score, bool pawn_table) {
  if (score == NO_GAVIOTA || score == TB_NO_VALUE || score >= 0) return EG_NOT_IN_TABLE;
  int m = score + 32766;
  return 10 + m + (pawn_table ? EG_PAWN_OFFSET : 0);
}

void set_reader_board(const unsigned char* engine_squares, int side) {
  EG_POSITION pos;
  std::memset(&pos, 0, sizeof pos);
  eg_convboard(pos, engine_squares, side);
  eg_setboard(pos);
}
