// The PGN reader and writer judged by Debian's pgn-extract: every position of the ECO
// collection, and the games the writer writes (ECO lines and generated games) checked move by
// move, compared position by position, and read back.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/game_record.h"
#include "files/pgn_reader.h"
#include "files/pgn_writer.h"
#include "game_support.h"
#include "message_catcher.h"
#include "notation/fen_epd.h"
#include "notation/pgn_tags.h"
#include "process_driver.h"
#include "shared/game_state.h"

namespace {

const char ECO[] = "/usr/share/pgn-extract/eco.pgn";

bool have_corpus() { return !pgn_extract().empty() && std::filesystem::exists(ECO); }

// Our position after a ply against a FEN: placement, side, castling, and the en-passant square
// where a pawn of the side to move stands beside the pawn that stepped twice.
void expect_position(const BOARD& b, const std::string& fen, const std::string& where) {
  char ours[FEN_TEXT_SIZE];
  pos_to_epd(b, ours);
  auto split = [](const std::string& t) {
    std::vector<std::string> v;
    for (size_t p = 0; p != std::string::npos;) {
      size_t q = t.find(' ', p);
      v.push_back(t.substr(p, q == std::string::npos ? q : q - p));
      p = q == std::string::npos ? q : q + 1;
    }
    return v;
  };
  std::vector<std::string> a = split(ours), x = split(fen);
  ASSERT_GE(x.size(), 4u) << where << ": " << fen;
  EXPECT_EQ(a[0], x[0]) << where;
  EXPECT_EQ(a[1], x[1]) << where;
  EXPECT_EQ(a[2], x[2]) << where;
  if (x[3] == "-" || a[3] == x[3]) {
    EXPECT_EQ(a[3], x[3] == "-" ? "-" : a[3]) << where;
    return;
  }
  // A square without a pawn beside the one that stepped: ours may leave it out.
  int file = x[3][0] - 'a', rank = b.rbtm == WHITE ? 4 : 3;
  PIECE pawn = b.rbtm == WHITE ? WPAWN : BPAWN;
  bool can_take = (file > 0 && b.sq[rank * 8 + file - 1] == pawn) || (file < 7 && b.sq[rank * 8 + file + 1] == pawn);
  EXPECT_FALSE(can_take) << where << ": ours " << a[3] << ", " << fen;
  EXPECT_EQ(a[3], "-") << where;
}

void expect_game(const std::vector<BOARD>& boards, const std::vector<std::string>& fens, const std::string& where) {
  ASSERT_EQ(boards.size(), fens.size() + 1) << where;
  for (size_t k = 0; k < fens.size(); k++) expect_position(boards[k + 1], fens[k], where + " ply " + std::to_string(k + 1));
}

// Reads every game of a file, one after the other.
std::vector<Record> read_all(const std::string& path) {
  std::vector<Record> games;
  FILE* f = std::fopen(path.c_str(), "r");
  if (!f) return games;
  static char line[PGN_LINE_SIZE];
  line[0] = 0;
  MessageCatcher catcher;
  do {
    if (load_pgnfile(f, path.c_str(), line, MAX_PARTIEZUEGE) != 0) {
      ADD_FAILURE() << "game " << games.size() + 1 << ": " << catcher.shown();
      break;
    }
    games.push_back(snapshot());
  } while (line[0]);
  std::fclose(f);
  return games;
}

TEST(PgnCorpus, EcoPositionsAreThoseOfPgnExtract) {
  if (!have_corpus()) GTEST_SKIP() << "pgn-extract is not installed";
  games_init();
  TempDir dir;
  std::string out = (dir.path / "eco.pgn").string();
  ASSERT_EQ(run_shell(pgn_extract() + " -s --fencomments -o" + out + " " + ECO + " 2>/dev/null"), 0);
  std::vector<std::vector<std::string>> fens = fen_comments(read_file(out));
  std::vector<Record> games = read_all(out);
  ASSERT_EQ(games.size(), fens.size());
  ASSERT_GT(games.size(), 2000u);
  for (size_t g = 0; g < games.size(); g++) expect_game(games[g].boards, fens[g], "game " + std::to_string(g + 1));
}

// Games the writer has to get right beyond the ECO lines: a start and coordinate moves.
struct GeneratedGame {
  const char* fen;
  std::vector<std::string> moves;
  int random_plies;
};

const GeneratedGame generated[] = {
    {"", {"e2e4", "e7e5", "g1f3", "b8c6", "f1c4", "f8c5", "e1g1", "d7d6", "d2d3", "c8g4", "b1c3", "d8d7", "c1e3", "e8c8"}, 0},
    {"", {"e2e4", "a7a6", "e4e5", "d7d5", "e5d6", "c7d6", "a2a3", "b7b5", "a3a4", "b5b4", "c2c4", "b4c3"}, 0},
    {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", {"e7e8q"}, 0},
    {"k7/4P3/8/8/8/8/8/4K3 w - - 0 1", {"e7e8r"}, 0},
    {"k7/2P5/1K6/8/8/8/8/8 w - - 0 1", {"c7c8q"}, 0},
    {"k7/2P5/1K6/8/8/8/8/8 w - - 0 1", {"c7c8r"}, 0},
    {"8/2P5/1k6/8/8/8/8/4K3 w - - 0 1", {"c7c8n"}, 0},
    {"8/2P5/k7/8/8/8/8/4K3 w - - 0 1", {"c7c8b"}, 0},
    {"1r5k/P7/8/8/8/8/8/K7 w - - 0 1", {"a7b8q", "h8h7", "b8b7", "h7h6"}, 0},
    {"4k3/8/8/8/8/8/p7/4K3 b - - 0 1", {"a2a1q", "e1e2", "a1a2", "e2e3"}, 0},
    {"4k3/8/8/8/8/8/8/1N3N1K w - - 0 1", {"b1d2", "e8e7", "f1e3"}, 0},
    {"4k3/8/8/8/N7/8/N7/7K w - - 0 1", {"a4c3", "e8e7", "a2b4"}, 0},
    {"k7/8/8/8/8/2Q1Q3/8/2Q4K w - - 0 1", {"c3d2"}, 0},
    {"r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq - 3 30", {}, 60},
    {"", {}, 400},
    {"", {}, 300},
    {"", {}, 200},
    {"", {}, 150},
};

// Writes the game record, with and without comments, and the game it was.
void write_game(FILE* ours, std::vector<Record>& written, int g) {
  pgn_comments = g % 2;
  for (int i = 1; i < game_end; i++) {
    game_boards[i].move_time = (i * 37) % 200;
    if (i % 3 == 0) move_records[i][0] = (i * 13) % 300 - 150, move_records[i][1] = i % 20, move_records[i][2] = i * 1000;
  }
  Partieende = final_result();
  std::string text = write_pgn_text();
  std::fputs(text.c_str(), ours);
  written.push_back(snapshot());
}

TEST(PgnWriter, PgnExtractAcceptsEveryMoveAndAgreesOnEveryPosition) {
  if (!have_corpus()) GTEST_SKIP() << "pgn-extract is not installed";
  games_init();
  TempDir dir;
  std::string eco = (dir.path / "eco.pgn").string(), ours = (dir.path / "ours.pgn").string();
  ASSERT_EQ(run_shell(pgn_extract() + " -s -o" + eco + " " + ECO + " 2>/dev/null"), 0);
  FILE* out = std::fopen(ours.c_str(), "w");
  ASSERT_TRUE(out);
  std::vector<Record> written;
  // Every third ECO line as our reader got it.
  FILE* in = std::fopen(eco.c_str(), "r");
  ASSERT_TRUE(in);
  static char line[PGN_LINE_SIZE];
  line[0] = 0;
  for (int g = 0; line[0] || g == 0; g++) {
    ASSERT_EQ(load_pgnfile(in, eco.c_str(), line, MAX_PARTIEZUEGE), 0) << "game " << g + 1;
    if (g % 3 == 0) write_game(out, written, g);
  }
  std::fclose(in);
  ASSERT_GT(written.size(), 600u);
  // The generated games, with the engine on either side.
  int g = 0;
  for (const GeneratedGame& gen : generated) {
    new_record(gen.fen);
    for (const std::string& m : gen.moves) ASSERT_TRUE(play(m)) << m << " in " << gen.fen;
    play_random(gen.random_plies, unsigned(g) + 11);
    colcmp = g % 2;
    write_game(out, written, g++);
  }
  std::fclose(out);
  // 1. pgn-extract finds no fault.
  std::string log = (dir.path / "check.log").string();
  run_shell(pgn_extract() + " -r -s -l" + log + " " + ours);
  EXPECT_EQ(read_file(log), "");
  // 2. Its positions are ours.
  std::string fens = (dir.path / "fens.pgn").string();
  ASSERT_EQ(run_shell(pgn_extract() + " -s --fencomments -o" + fens + " " + ours + " 2>/dev/null"), 0);
  std::vector<std::vector<std::string>> their = fen_comments(read_file(fens));
  ASSERT_EQ(their.size(), written.size());
  for (size_t k = 0; k < written.size(); k++) expect_game(written[k].boards, their[k], "written game " + std::to_string(k + 1));
  // 3. Round trip: our reader gets back the same moves and positions.
  std::vector<Record> back = read_all(ours);
  ASSERT_EQ(back.size(), written.size());
  for (size_t k = 0; k < written.size(); k++) {
    SCOPED_TRACE("written game " + std::to_string(k + 1));
    expect_same_positions(back[k], written[k]);
  }
}

}  // namespace
