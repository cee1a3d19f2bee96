/*
 * Builds, replays and compares games in the engine's global record, where game_boards[k] is the
 * position after ply k, game_moves[k] the move that led to it, and game_end one past the last ply.
 * games_init has to run first, since new_record copies the start_board it sets. play and
 * play_random generate the moves and hand a legal one to record, which appends it. record_san and
 * final_result move zugnr and board through the record and put both back.
 */
#include "game_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/move_text.h"
#include "board/board.h"
#include "board/draw_tests.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "engine_test_support.h"
#include "file_text.h"
#include "files/pgn_reader.h"
#include "files/pgn_writer.h"
#include "notation/fen_epd.h"
#include "notation/notation_san.h"
#include "notation/pgn_tags.h"
#include "shared/game_state.h"

void games_init() {
  engine_init();
  install_silent_display_hooks();
  cur_move_record = current_move_record;
  board = BOARD{};
  set_initial_position();
  board.book_state = 0;
  start_board = board;
  pgn_mode = pgn_comments = 0;
  pgn_event[0] = pgn_site[0] = 0;
  Partieende = GAME_RUNNING;
  leave_game = new_game_request = remis_agreed = 0;
  colcmp = 1;
  new_record();
}

void new_record(const std::string& fen) {
  board = start_board;
  Zugnr_Offset = 0;
  int halfmove = 0;
  if (!fen.empty()) {
    BOARD pos;
    ASSERT_EQ(fen_to_pos(fen.c_str(), &pos), 0) << fen;
    board = pos;
    // Kept aside because locations[1] goes through init_location(1) before the counter is written
    // back.
    halfmove = locations[1].halfmove;
  }
  game_boards[0] = board;
  std::memset(move_records, 0, sizeof move_records);
  zugnr = 0;
  init_location(1);
  jntk = 0;
  locations[1].halfmove = uint8_t(halfmove);
  zugnr = game_end = 1;
  last_game_move = 0;
}

namespace {

void record(MOVE m) {
  // Asked before update_board, while board still shows the position the move is made from.
  int irreversible = irreversible_move(m);
  init_db();
  update_board(m);
  board.irreversible = uint8_t(irreversible);
  game_moves[zugnr] = m;
  game_boards[zugnr] = board;
  init_location(irreversible);
  jntk = 0;
  // The first move goes to index 1 and leaves both counters at 2. With zugnr earlier than
  // game_end, the new move replaces that ply and ends the game there.
  game_end = ++zugnr;
}

}  // namespace

// Compares coordinate texts, so a promotion matches only with its piece letter, as in "b7a8n". On
// false the record is unchanged, but board and zugliste have been rewritten.
bool play(const std::string& coords) {
  board = game_boards[zugnr - 1];
  gen_game_moves();
  for (int i = 1; i < zugliste_len; i++) {
    char text[6];
    coord_text(zugliste[i], text);
    if (!(zugliste[i] & MV_BAD) && coords == text) {
      record(zugliste[i]);
      return true;
    }
  }
  return false;
}

void play_random(int plies, unsigned seed) {
  std::mt19937 rng(seed);
  // The last move can land at MAX_PARTIEZUEGE - 2, so game_end stops at MAX_PARTIEZUEGE - 1.
  for (int p = 0; p < plies && zugnr < MAX_PARTIEZUEGE - 1; p++) {
    board = game_boards[zugnr - 1];
    gen_game_moves();
    std::vector<MOVE> legal;
    for (int i = 1; i < zugliste_len; i++)
      if (!(zugliste[i] & MV_BAD)) legal.push_back(zugliste[i]);
    if (legal.empty()) return;
    // The mt19937 sequence is fixed by the C++ standard and a plain modulo picks the move, so a
    // seed repeats its game as long as the move order stays the same.
    record(legal[rng() % legal.size()]);
  }
}

std::vector<std::string> record_san() {
  std::vector<std::string> out;
  int saved = zugnr;
  for (int i = 1; i < game_end; i++) {
    board = game_boards[i - 1];
    zugnr = i;
    gen_game_moves();
    MOVE m = 0;
    for (int k = 1; k < zugliste_len && !m; k++)
      if (!(zugliste[k] & MV_BAD) && movcmp(&zugliste[k], &game_moves[i]) == 0) m = zugliste[k];
    char san[SAN_TEXT_SIZE];
    intern_to_san(m, san);
    out.push_back(san);
  }
  zugnr = saved;
  board = game_boards[zugnr - 1];
  init_db();
  return out;
}

Record snapshot() {
  Record r;
  for (int k = 0; k < game_end; k++) r.boards.push_back(game_boards[k]);
  for (int k = 1; k < game_end; k++) r.moves.push_back(game_moves[k]);
  r.offset = Zugnr_Offset;
  return r;
}

// Book states and clocks are not compared. Moves start at ply 1, hence the k + 1 in their message.
void expect_same_positions(const Record& a, const Record& b) {
  ASSERT_EQ(a.boards.size(), b.boards.size());
  EXPECT_EQ(a.offset, b.offset);
  for (size_t k = 0; k < a.boards.size(); k++) {
    const BOARD &x = a.boards[k], &y = b.boards[k];
    EXPECT_EQ(std::memcmp(x.sq, y.sq, 64), 0) << "ply " << k;
    EXPECT_EQ(x.rbtm, y.rbtm) << "ply " << k;
    EXPECT_EQ(x.castling, y.castling) << "ply " << k;
    EXPECT_EQ(x.ep, y.ep) << "ply " << k;
  }
  for (size_t k = 0; k < a.moves.size(); k++) EXPECT_EQ(movcmp(&a.moves[k], &b.moves[k]), 0) << "ply " << k + 1;
}

int load_pgn_text(const std::string& text, const std::string& name) {
  FILE* f = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  static char line[PGN_LINE_SIZE];
  // The buffer is static and could still hold a line of an earlier text.
  line[0] = 0;
  int r = load_pgnfile(f, name.c_str(), line, MAX_PARTIEZUEGE);
  std::fclose(f);
  return r;
}

std::string write_pgn_text() {
  FILE* f = std::tmpfile();
  write_pgn(f);
  std::string text = file_text(f);
  std::fclose(f);
  return text;
}

std::string roster_tags(const std::string& fen) {
  std::string t = "[Event \"e\"]\n[Site \"s\"]\n[Date \"2024.01.02\"]\n[Round \"1\"]\n[White \"w\"]\n[Black \"b\"]\n"
                  "[Result \"*\"]\n";
  if (!fen.empty()) t += "[SetUp \"1\"]\n[FEN \"" + fen + "\"]\n";
  return t + "\n";
}

std::vector<std::vector<std::string>> fen_comments(const std::string& text) {
  std::vector<std::vector<std::string>> games;
  size_t at = 0;
  for (;;) {
    size_t event = text.find("[Event ", at);
    if (event == std::string::npos) break;
    size_t next = text.find("\n[Event ", event + 1);
    std::string game = text.substr(event, next == std::string::npos ? std::string::npos : next - event);
    std::vector<std::string> fens;
    for (size_t p = game.find('{'); p != std::string::npos; p = game.find('{', p + 1)) {
      size_t q = game.find('}', p);
      // The fields, one blank apart (pgn-extract breaks lines inside comments).
      std::istringstream words(game.substr(p + 1, q - p - 1));
      std::string word, fen;
      while (words >> word) fen += (fen.empty() ? "" : " ") + word;
      // A FEN placement has eight ranks and so seven slashes; other comments are dropped.
      if (std::count(fen.begin(), fen.end(), '/') == 7) fens.push_back(fen);
    }
    games.push_back(fens);
    if (next == std::string::npos) break;
    at = next + 1;
  }
  return games;
}

std::string pgn_extract() {
#ifdef PGN_EXTRACT
  return PGN_EXTRACT;
#else
  return "";
#endif
}

int run_shell(const std::string& command) { return std::system(command.c_str()); }

// A file that cannot be opened gives an empty string, just like an empty one.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

int final_result() {
  board = game_boards[game_end - 1];
  int saved = zugnr;
  zugnr = game_end;
  gen_game_moves();
  zugnr = saved;
  bool any = false;
  for (int i = 1; i < zugliste_len && !any; i++) any = !(zugliste[i] & MV_BAD);
  // Check is read from the flag of the last move, so a record without plies counts as not in
  // check.
  bool in_check = game_end > 1 && (game_moves[game_end - 1] & MV_CHECK);
  int mated_side = game_boards[game_end - 1].rbtm;
  board = game_boards[zugnr - 1];
  init_db();
  if (any) return GAME_RUNNING;
  if (!in_check) return STALEMATE;
  // If White is to move, in check and without a legal move, the result is ENGINE_MATED when colcmp
  // is WHITE, else ENGINE_MATES.
  return mated_side == colcmp ? ENGINE_MATED : ENGINE_MATES;
}
