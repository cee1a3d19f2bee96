// The ".gam" file: the exact round trip, every prefix of a file, hostile files; mirroring the
// game; the listing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include "base/data_files.h"
#include "base/game_record.h"
#include "base/time_utils.h"
#include "board/search_data.h"
#include "clock/level_table.h"
#include "commands/settings_commands.h"
#include "files/game_file.h"
#include "files/game_listing.h"
#include "game_support.h"
#include "message_catcher.h"
#include "notation/fen_epd.h"
#include "process_driver.h"
#include "search/learn_file.h"
#include "search/search_limits.h"
#include "shared/game_state.h"
#include "shared/run_mode.h"

namespace {

// The test runs in a temporary directory of its own.
class GameFile : public ::testing::Test {
 protected:
  void SetUp() override {
    games_init();
    old_dir = std::filesystem::current_path();
    std::filesystem::current_path(dir.path);
    std::snprintf(opponent_name, NAME_SIZE, "Gegner");
    level = 8;
  }
  void TearDown() override {
    std::filesystem::current_path(old_dir);
    protocol_mode = 0;
  }
  // A game with clocks, book states and search records in every field.
  void rich_game(int plies, unsigned seed) {
    play_random(plies, seed);
    for (int i = 0; i < game_end; i++) {
      game_boards[i].clock_total = 7 * i;
      game_boards[i].move_time = i % 11;
      game_boards[i].book_state = i > 6;
      game_boards[i].book_retries = uint8_t(i < 5 ? 5 - i : 0);
      move_records[i][0] = (i * 37) % 400 - 200;
      move_records[i][1] = i % 17;
      move_records[i][2] = i * 1001;
      if (i + 1 < game_end) move_records[i][3] = int32_t(game_moves[i + 1]);
    }
  }
  std::string save_text() {
    FILE* f = std::fopen("g.gam", "w");
    write_gam(f);
    std::fclose(f);
    return read_file("g.gam");
  }
  // read_gam of the text; its result.
  int read_text(const std::string& text) {
    dir.write("r.gam", text);
    FILE* f = std::fopen("r.gam", "r");
    int r = read_gam(f, "r.gam");
    std::fclose(f);
    return r;
  }
  TempDir dir;
  std::filesystem::path old_dir;
};

TEST_F(GameFile, SaveLoadSaveIsIdentical) {
  rich_game(120, 5);
  Record before = snapshot();
  std::string first = save_text();
  EXPECT_EQ(first.substr(0, first.find('\n')), std::string(program_name) + " Version 3.61");
  // The start's line: move counter 0, -1 for no en-passant square.
  std::istringstream lines(first);
  std::string line;
  for (int i = 0; i < 5; i++) std::getline(lines, line);
  EXPECT_EQ(line.rfind("0 0 -1 15 ", 0), 0u) << line;
  new_record();
  MessageCatcher catcher;
  swlearn = 1;
  swre = engine_clock_running = 1;
  load("g.gam", ".pgn");
  EXPECT_NE(catcher.shown().find("Partie g.gam geladen"), std::string::npos) << catcher.shown();
  EXPECT_EQ(zugnr, 1);
  EXPECT_EQ(swlearn, 0);
  EXPECT_EQ(swre, 0);
  EXPECT_EQ(engine_clock_running, 0);
  expect_same_positions(snapshot(), before);
  EXPECT_EQ(save_text(), first);
}

// The name as given, else with ".gam".
TEST_F(GameFile, LoadTriesTheNameThenGam) {
  play_random(10, 1);
  std::string text = save_text();
  new_record();
  MessageCatcher catcher;
  load("g", ".pgn");
  EXPECT_EQ(game_end, 11);
  dir.write("g", "no game\n");
  load("g", ".pgn");
  EXPECT_NE(catcher.shown().find("das ist keine Partiendatei!"), std::string::npos);
  load("none", ".pgn");
  EXPECT_NE(catcher.shown().find("konnte Datei nicht oeffnen!"), std::string::npos);
  // A PGN text is read as PGN whatever its name, in any case of ".pgn" too.
  dir.write("plain", "\r\n" + roster_tags() + "1. d4 d5 2. c4 *\n");
  load("plain", ".pgn");
  EXPECT_EQ(game_end, 4);
  dir.write("G.PGN", roster_tags() + "1. e4 *\n");
  load("G.PGN", ".pgn");
  EXPECT_EQ(game_end, 2);
}

// A file cut anywhere keeps exactly its whole plies; a cut header is no game file.
TEST_F(GameFile, EveryPrefixKeepsItsWholePlies) {
  rich_game(24, 9);
  std::string text = save_text();
  Record full = snapshot();
  MessageCatcher catcher;
  for (size_t len = 0; len <= text.size(); len++) {
    std::string cut = text.substr(0, len);
    int lines = int(std::count(cut.begin(), cut.end(), '\n'));
    int r = read_text(cut);
    if (lines < 6) {
      EXPECT_EQ(r, -1) << len;
      continue;
    }
    ASSERT_EQ(r, 0) << len;
    ASSERT_EQ(game_end - 1, (lines - 6) / 4) << len;
    for (int k = 1; k < game_end; k++) ASSERT_EQ(std::memcmp(game_boards[k].sq, full.boards[k].sq, 64), 0) << len;
  }
}

struct HostileCase {
  const char* name;
  int line;           // 1-based line of the saved game to change
  int field;          // its blank-separated field, -1: the whole line
  std::string value;  // the new text
  int result;         // of read_gam
  int plies;          // plies kept when it loads
  const char* shown;  // message, or empty
};
void PrintTo(const HostileCase& c, std::ostream* out) { *out << c.name; }

class HostileGam : public GameFile, public ::testing::WithParamInterface<HostileCase> {};

std::string change(const std::string& text, int line_no, int field, const std::string& value) {
  std::istringstream in(text);
  std::string out, line;
  for (int n = 1; std::getline(in, line); n++) {
    if (n == line_no) {
      if (field < 0) {
        line = value;
      } else {
        std::istringstream words(line);
        std::string w, joined;
        for (int k = 0; words >> w; k++) joined += (k ? " " : "") + (k == field ? value : w);
        line = (line[0] == ' ' ? " " : "") + joined;
      }
    }
    out += line + "\n";
  }
  return out;
}

TEST_P(HostileGam, IsRefusedOrCut) {
  const HostileCase& c = GetParam();
  ASSERT_TRUE(play("e2e4") && play("e7e5") && play("g1f3") && play("b8c6"));
  std::string text = change(save_text(), c.line, c.field, c.value);
  new_record();
  ASSERT_TRUE(play("d2d4"));
  MessageCatcher catcher;
  int r = read_text(text);
  EXPECT_EQ(r, c.result);
  if (r == 0) {
    EXPECT_EQ(game_end - 1, c.plies);
  } else {
    EXPECT_EQ(game_end - 1, 1);  // the game before stays
  }
  if (c.shown[0]) {
    EXPECT_NE(catcher.shown().find(c.shown), std::string::npos) << catcher.shown();
  }
}

// Lines of a saved game of four plies: 1-6 the header, then four lines a ply (a position,
// b line moves, c half-move clock, d move).
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileGam,
    ::testing::Values(
        HostileCase{"no_version", 1, 1, "Versio", -1, 0, "das ist keine Partiendatei!"},
        HostileCase{"piece_99", 4, 3, "99", -1, 0, "das ist keine Partiendatei!"},
        HostileCase{"no_king", 4, 4, "0", -1, 0, "das ist keine Partiendatei!"},
        HostileCase{"side_7", 5, 1, "7", -1, 0, "das ist keine Partiendatei!"},
        HostileCase{"en_passant_200", 5, 2, "200", -1, 0, "das ist keine Partiendatei!"},
        HostileCase{"castling_without_rook", 4, 0, "0", -1, 0, "das ist keine Partiendatei!"},
        HostileCase{"level_99", 3, 0, "99", -1, 0, "das ist keine Partiendatei!"},
        HostileCase{"ten_to_the_twelve", 3, 1, "1000000000000", -1, 0, "das ist keine Partiendatei!"},
        HostileCase{"letters", 5, 5, "12x", -1, 0, "das ist keine Partiendatei!"},
        HostileCase{"clock_ten_to_the_twelve", 11, 5, "1000000000000", 0, 1, ""},
        HostileCase{"illegal_move", 14, 1, "28", 0, 1, "illegaler Zug 1(2)"},
        HostileCase{"castling_differs", 15, 3, "3", 0, 2, "illegaler Zug 2(3)"},
        HostileCase{"side_differs", 7, 1, "0", 0, 0, "illegaler Zug 1(1)"},
        HostileCase{"ply_line_short", 12, -1, "0 0 0", 0, 1, ""},
        HostileCase{"name_of_100k", 2, -1, std::string(100000, 'n'), 0, 4, ""}),
    [](const ::testing::TestParamInfo<HostileCase>& p) { return std::string(p.param.name); });

TEST_F(GameFile, LongNameIsCutAt130) {
  ASSERT_TRUE(play("e2e4"));
  std::string text = change(save_text(), 2, -1, std::string(100000, 'n'));
  ASSERT_EQ(read_text(text), 0);
  EXPECT_EQ(std::string(opponent_name), std::string(130, 'n'));
}

// 5 000 plies: the record keeps 799 and says so.
TEST_F(GameFile, ThousandsOfPlies) {
  // Four plies that come back to the start, repeated.
  ASSERT_TRUE(play("g1f3") && play("g8f6") && play("f3g1") && play("f6g8"));
  std::string four = save_text();
  size_t header_end = 0;
  for (int i = 0; i < 6; i++) header_end = four.find('\n', header_end) + 1;
  std::string body = four.substr(header_end), big = four.substr(0, header_end);
  for (int i = 0; i < 1250; i++) big += body;
  MessageCatcher catcher;
  ASSERT_EQ(read_text(big), 0);
  EXPECT_EQ(game_end, MAX_PARTIEZUEGE);
  EXPECT_NE(catcher.shown().find("*** MAX_PARTIEZUEGE >= 800 ueberschritten!"), std::string::npos);
}

// Mirroring twice gives the game back; once, a game whose every position is valid, whose file
// loads again, and whose PGN needs a FEN tag and starts with Black's move.
TEST_F(GameFile, MirrorTwiceIsTheGameAndOnceIsAValidGame) {
  ASSERT_TRUE(play("e2e4") && play("d7d5") && play("e4d5") && play("g8f6") && play("f1b5") && play("c7c6"));
  ASSERT_TRUE(play("d5c6") && play("b8d7") && play("c6b7") && play("a7a6") && play("b7a8n"));
  play_random(30, 4);
  std::string original = save_text();
  int colour = colcmp;
  zugnr = game_end;
  io_spiegel();
  EXPECT_EQ(colcmp, 1 - colour);
  for (int k = 0; k < game_end; k++) {
    char text[FEN_TEXT_SIZE];
    pos_to_epd(game_boards[k], text);
    BOARD check;
    ASSERT_TRUE(epdfen_to_pos(text, &check)) << k << ": " << text;
  }
  std::string mirrored = save_text();
  Record m = snapshot();
  ASSERT_EQ(read_text(mirrored), 0);
  expect_same_positions(snapshot(), m);
  std::string pgn = write_pgn_text();
  EXPECT_NE(pgn.find("[FEN \"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1\"]"), std::string::npos) << pgn;
  EXPECT_NE(pgn.find("\n\n1... e5 2. d4 "), std::string::npos) << pgn;
  zugnr = game_end;
  io_spiegel();
  EXPECT_EQ(save_text(), original);
  EXPECT_EQ(colcmp, colour);
}

// The listing: one line per ply, the engine's search data or BUCH.
class Listing : public GameFile, public ::testing::WithParamInterface<int> {};

TEST_P(Listing, FourPliesForEitherColour) {
  colcmp = GetParam();
  ASSERT_TRUE(play("e2e4") && play("e7e5") && play("g1f3") && play("b8c6"));
  for (int i = 1; i < 5; i++) {
    game_boards[i].move_time = 60 * i + 5;
    game_boards[i].clock_total = 600 + i;
    game_boards[i].book_state = i > 2;
    move_records[i][0] = 16 * i, move_records[i][1] = i + 4, move_records[i][2] = 1000 * i;
  }
  move_records[4][3] = int32_t(game_moves[2]), move_records[4][4] = int32_t(game_moves[3]);
  move_records[3][3] = int32_t(game_moves[1]);
  list_game();
  std::string text = read_file("mirkol.lst");
  char when[CALENDAR_TEXT_SIZE];
  calendar_text(game_start_time, when);
  std::string players = colcmp == WHITE ? std::string(program_name) + " - Gegner   " + when + "\n\n"
                                        : "   Gegner -  " + std::string(program_name) + "  " + when + "\n\n";
  std::string plies =
      colcmp == WHITE
          ? " 1. e2-e4         1:05 10:01   BUCH\n"
            "          e7-e5     2:05 10:02   \n"
            " 2. g1-f3         3:05 10:03     0.75  7     3000 e2-e4  \n"
            "          b8-c6     4:05 10:04   \n"
          : " 1. e2-e4           1:05 10:01   \n"
            "          e7-e5   2:05 10:02   BUCH\n"
            " 2. g1-f3           3:05 10:03   \n"
            "          b8-c6   4:05 10:04     1.00  8     4000 e7-e5  g1-f3  \n";
  size_t at = text.find(players);
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_EQ(text.substr(at + players.size()), plies);
  EXPECT_EQ(text.rfind("Version 3.61 auf ", 0), 0u) << text;
  list_game();
  EXPECT_EQ(read_file("mirkol.lst"), text);  // replaced, not appended
}

INSTANTIATE_TEST_SUITE_P(Colours, Listing, ::testing::Values(WHITE, BLACK),
                         [](const ::testing::TestParamInfo<int>& p) { return std::string(p.param ? "black" : "white"); });

// A listing that cannot be written whole says so and leaves the old file.
TEST_F(GameFile, ListingWriteErrors) {
  dir.write("mirkol.lst", "old\n");
  std::filesystem::create_symlink("/dev/full", "mirkol.lst.tmp");
  MessageCatcher catcher;
  list_game();
  EXPECT_EQ(read_file("mirkol.lst"), "old\n");
  EXPECT_NE(catcher.shown().find("Fehler beim Schreiben von mirkol.lst!"), std::string::npos) << catcher.shown();
  std::filesystem::create_symlink("/dev/full", "xboard.lst");
  protocol_mode = 1;
  list_game();
  EXPECT_NE(catcher.shown().find("Fehler beim Schreiben von xboard.lst!"), std::string::npos) << catcher.shown();
}

}  // namespace
