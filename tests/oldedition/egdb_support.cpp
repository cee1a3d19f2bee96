/*
 * Prepares what the endgame tests run on: the reader's state, the game position, small database
 * files, and Gaviota scores turned into the values a table should hold. The reader, the log
 * pointer and the game position are globals, so a call here changes them for whatever runs next in
 * the process. FENs go through board_of, which records a test failure on bad text but still
 * returns a board, so its callers carry on.
 */
#include "egdb_support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>

#include "base/data_files.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "board/engine_tables.h"
#include "board/game_moves.h"
#include "eg_board.h"
#include "eg_probe.h"
#include "eg_state.h"
#include "eg_tables.h"
#include "egdb_encoder.h"
#include "egdb_geometry.h"
#include "input/move_entry.h"
#include "notation/fen.h"
#include "setup/engine_setup.h"
#include "tables/tbkit.h"

namespace {
const char* gaviota_dir = "/usr/share/gaviotatb/gtb4";
}

std::string egdb_dir() { return std::string(MIRKOL_EGDB_DIR) + "/"; }

void reset_reader(const std::string& dir) {
  static FILE* scratch = std::tmpfile();
  // A log that is already open stays in use; the scratch file steps in only for a null pointer.
  if (!logfile) logfile = scratch;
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
  // Kings sit in slot 15, the third man at k * 3; a rook of colour 1 has slot 9 and counts[8].
  lists[0][15] = wk;
  lists[1][15] = bk;
  lists[man_colour][k * 3] = man;
  counts[man_colour * 5 + k] = 1;
  int id = tb_find_table(counts);
  if (id == 0) return NO_GAVIOTA;
  int tside = side, invert = 0;
  const int* first = lists[0];
  const int* second = lists[1];
  // A negative id names the table with colours exchanged, so the lists, the side to move and the
  // index's invert flag must change together.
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
  // NO_GAVIOTA is itself negative and must be caught before it passes for a loss.
  if (score == NO_GAVIOTA || score == TB_NO_VALUE || score >= 0) return EG_NOT_IN_TABLE;
  // A score of -32766 is mate on the board, m = 0 and value 10; -32762 gives m = 4 and value 14.
  int m = score + 32766;
  return 10 + m + (pawn_table ? EG_PAWN_OFFSET : 0);
}

void set_reader_board(const unsigned char* engine_squares, int side) {
  EG_POSITION pos;
  std::memset(&pos, 0, sizeof pos);
  eg_convboard(pos, engine_squares, side);
  eg_setboard(pos);
}

BOARD board_of(const std::string& fen) {
  BOARD b{};
  char err[128];
  if (read_fen(fen.c_str(), &b, err, sizeof err) != 0) ADD_FAILURE() << "bad FEN " << fen << ": " << err;
  return b;
}

void set_reader_fen(const std::string& fen) {
  BOARD b = board_of(fen);
  set_reader_board(b.sq, b.rbtm);
}

void set_game_fen(const std::string& fen) {
  static const bool tables = [] {
    set_program_path("");
    FILE* saved = logfile;
    if (!logfile) logfile = std::tmpfile();
    init_bitset();
    init_hashmuster();
    // The caller's log pointer returns, even if null.
    logfile = saved;
    return true;
  }();
  (void)tables;
  board = board_of(fen);
  zugnr = 0;
  game_boards[0] = board;
  gen_game_moves();
  count_move_squares();
}

void write_table(const std::string& dir, const std::string& name, bool pawn_table,
                 const std::vector<TablePosition>& positions) {
  using namespace egdb_fixture;
  // Keyed by index, so entries come out ascending and a repeated position keeps its last value; a
  // final 0 drops it.
  std::map<uint32_t, uint8_t> entries;
  for (const TablePosition& p : positions) {
    int wk = from_a1(p.wk), bk = from_a1(p.bk), s2 = from_a1(p.s2), s3 = from_a1(p.s3), s4 = from_a1(p.s4);
    int64_t index = pawn_table ? pawn_index(wk, bk, s2, s3, s4) : pawnless_index(wk, bk, s2, s3, s4);
    if (index < 0) {
      ADD_FAILURE() << "no index for a position of " << name;
      continue;
    }
    entries[uint32_t(index)] = uint8_t(p.value);
  }
  SparseTable t;
  t.size = pawn_table ? PAWN_SIZE : PAWNLESS_SIZE;
  for (auto [i, v] : entries)
    if (v) t.entries.push_back({i, v});
  std::string error;
  EncodeOptions o;
  std::vector<uint8_t> bytes = encode_table(t, o, error);
  ASSERT_FALSE(bytes.empty()) << error;
  FILE* f = std::fopen((dir + name).c_str(), "wb");
  ASSERT_NE(f, nullptr) << dir + name;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}
