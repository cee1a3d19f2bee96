// The PGN reader: movetext forms, comments and variations, results, the game number, bad
// input, the ply limit and what a game leaves of the one before it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

#include "base/game_record.h"
#include "base/types.h"
#include "files/pgn_reader.h"
#include "game_support.h"
#include "message_catcher.h"
#include "notation/pgn_tags.h"
#include "shared/game_state.h"

namespace {

struct ReadCase {
  const char* name;
  std::string text;     // the whole file
  int plies;            // plies loaded
  int result;           // of load_pgnfile
  const char* message;  // shown, or empty
};
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name; }

// Each case starts from a game of three plies, which input that is no game leaves whole.
class PgnRead : public ::testing::TestWithParam<ReadCase> {
 protected:
  void SetUp() override {
    games_init();
    ASSERT_TRUE(play("e2e4") && play("e7e5") && play("g1f3"));
    before = snapshot();
  }
  Record before;
};

TEST_P(PgnRead, PliesResultAndMessage) {
  const ReadCase& c = GetParam();
  MessageCatcher catcher;
  EXPECT_EQ(load_pgn_text(c.text), c.result) << catcher.logged();
  EXPECT_EQ(game_end - 1, c.plies) << catcher.logged();
  if (c.result < 0 && c.plies == 3) expect_same_positions(snapshot(), before);
  if (c.message[0]) {
    EXPECT_NE(catcher.shown().find(c.message), std::string::npos) << catcher.shown();
  } else {
    EXPECT_EQ(catcher.shown().find("illegaler"), std::string::npos) << catcher.shown();
  }
}

const std::string tags = roster_tags();

INSTANTIATE_TEST_SUITE_P(
    Movetext, PgnRead,
    ::testing::Values(
        ReadCase{"comment_and_variation", tags + "1.e4 e5 2.Nf3 {good} (2.f4 exf4) Nc6 1-0\n", 4, 0, ""},
        ReadCase{"castling_with_zeros", tags + "1. e4 e5 2. Nf3 Nc6 3. Bc4 Bc5 4. 0-0 Nf6 5. d3 o-o *\n", 10, 0, ""},
        ReadCase{"long_castling", tags + "1. d4 d5 2. Nc3 Nc6 3. Bf4 Bf5 4. Qd2 Qd7 5. 0-0-0 o-o-o *\n", 10, 0, ""},
        ReadCase{"nested_variations", tags + "1. e4 (1. d4 {a ) b} (1. c4 c5) d5) e5 2. Nf3 *\n", 3, 0, ""},
        ReadCase{"variation_over_lines", tags + "1. e4 (1. d4\nd5 (1... Nf6\n2. c4)) e5 *\n", 2, 0, ""},
        ReadCase{"black_move_number", roster_tags("4k3/8/8/8/8/8/4P3/4K3 b - - 0 12") + "12... Kd7 13. e4 *\n", 2, 0, ""},
        ReadCase{"glyphs_and_marks", tags + "1. e4 $1 e5!? 2. Nf3?? $14 Nc6 *\n", 4, 0, ""},
        ReadCase{"rest_of_line_comment", tags + "1. e4 ; 2. d4 (here\ne5 *\n", 2, 0, ""},
        ReadCase{"escape_line", tags + "%1. d4 d5\n1. e4 e5 *\n", 2, 0, ""},
        ReadCase{"crlf", "[Event \"e\"]\r\n[Site \"s\"]\r\n[Date \"d\"]\r\n[White \"w\"]\r\n[Black \"b\"]\r\n"
                         "[Result \"*\"]\r\n\r\n1. e4 e5\r\n2. Nf3 *\r\n",
                 3, 0, ""},
        ReadCase{"moves_after_the_result_are_read_over", tags + "1. e4 1-0 e5\nNf3\n", 1, 0, ""},
        ReadCase{"draw_result", tags + "1. e4 e5 1/2-1/2\n", 2, 0, ""},
        ReadCase{"null_move_is_an_error", tags + "1. e4 -- 2. d4 *\n", 1, -1, "illegaler Zug 1(2): --"},
        ReadCase{"unknown_result_is_an_error", tags + "1. e4 2-0\n", 1, -1, "illegaler Zug 1(2): 2-0"},
        ReadCase{"token_of_twelve", tags + "1. e4 Nf6xxxxxxxxx *\n", 1, -1, "illegaler Zug 1(2): Nf6xxxxxxxxx"},
        ReadCase{"illegal_move_keeps_the_moves_before", tags + "1. e4 e5 2. Ke3 Nc6 *\n", 2, -1,
                 "illegaler Zug 2(3): Ke3"},
        ReadCase{"pseudo_legal_move_is_refused", roster_tags("4k3/8/8/8/8/8/3r4/4K3 w - - 0 1") + "1. Kd1 *\n", 0, -1,
                 "illegaler Zug 1(1): Kd1"},
        ReadCase{"cut_in_the_comment", tags + "1. e4 e5 {never closed\n2. Nf3\n", 2, 0, ""},
        ReadCase{"cut_in_the_variation", tags + "1. e4 (1. d4", 1, 0, ""},
        ReadCase{"cut_in_the_movetext", tags + "1. e4 e5 2. N", 2, -1, "illegaler Zug"}),
    [](const ::testing::TestParamInfo<ReadCase>& p) { return std::string(p.param.name); });

// Input that is no PGN game loads nothing: the game before stays whole.
INSTANTIATE_TEST_SUITE_P(
    NotPgn, PgnRead,
    ::testing::Values(ReadCase{"empty", "", 3, -1, "t.pgn ist keine PGN-Datei!"},
                      ReadCase{"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\xff\xfe\n", 14), 3, -1,
                               "t.pgn ist keine PGN-Datei!"},
                      ReadCase{"no_tags", "1. e4 e5 *\n", 3, -1, "t.pgn ist keine PGN-Datei!"},
                      ReadCase{"cut_tag", "[Event \"e\"]\n[Site \"s", 3, -1, "t.pgn ist keine PGN-Datei!"},
                      ReadCase{"missing_roster_tag", "[Event \"e\"]\n[Site \"s\"]\n\n1. e4 *\n", 3, -1,
                               "t.pgn ist keine PGN-Datei!"},
                      ReadCase{"bad_fen", roster_tags("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKXNR w KQkq - 0 1") +
                                              "1. e4 *\n",
                               3, -1, "fehlerhafte Figur"}),
    [](const ::testing::TestParamInfo<ReadCase>& p) { return std::string(p.param.name); });

class PgnFile : public ::testing::Test {
 protected:
  void SetUp() override { games_init(); }
};

std::string game_text(const std::string& event, const std::string& moves) {
  return "[Event \"" + event + "\"]\n[Site \"s\"]\n[Date \"d\"]\n[White \"w\"]\n[Black \"b\"]\n[Result \"*\"]\n\n" +
         moves + "\n\n";
}

// A number after the last blank selects the game; a name with blanks and no number is a name.
TEST_F(PgnFile, GameNumber) {
  std::string text = game_text("one", "1. e4 *") + game_text("two", "1. d4 d5 *") + game_text("three", "1. c4 c5 2. Nc3 *");
  for (auto [name, plies, result] : {std::tuple{"t.pgn 3", 3, 0}, {"t.pgn", 1, 0}, {"t.pgn 2", 2, 0}, {"t.pgn 4", 2, -1}}) {
    MessageCatcher catcher;
    EXPECT_EQ(load_pgn_text(text, name), result) << name;
    EXPECT_EQ(game_end - 1, plies) << name;
  }
  size_t len;
  EXPECT_EQ(pgn_game_number("my games.pgn 12", &len), 12);
  EXPECT_EQ(len, std::strlen("my games.pgn"));
  EXPECT_EQ(pgn_game_number("my games.pgn", &len), 0);
  EXPECT_EQ(len, std::strlen("my games.pgn"));
  EXPECT_EQ(pgn_game_number("games.pgn 3a", &len), 0);
}

// An open comment stops at the next game's tags, which the line buffer hands on; the games
// after it still load one after the other.
TEST_F(PgnFile, BrokenGameBeforeAGoodOne) {
  std::string text = game_text("one", "1. e4 e5 {never closed\n2. Nf3") + game_text("two", "1. d4 (1. c4\n") +
                     game_text("three", "1. c4 c5 2. Nc3 *");
  FILE* f = std::tmpfile();
  std::fwrite(text.data(), 1, text.size(), f);
  std::rewind(f);
  static char line[PGN_LINE_SIZE];
  line[0] = 0;
  MessageCatcher catcher;
  int plies[3];
  for (int& p : plies) {
    EXPECT_EQ(load_pgnfile(f, "t.pgn", line, MAX_PARTIEZUEGE), 0);
    p = game_end - 1;
  }
  std::fclose(f);
  EXPECT_EQ(plies[0], 2);
  EXPECT_EQ(plies[1], 1);
  EXPECT_EQ(plies[2], 3);
  EXPECT_EQ(line[0], 0);
}

// A game on one line of more than 5 000 characters reads as its wrapped form does.
TEST_F(PgnFile, OneLongLineEqualsTheWrappedGame) {
  play_random(400, 7);
  std::vector<std::string> san = record_san();
  Record original = snapshot();
  std::string one = roster_tags(), wrapped = roster_tags();
  for (size_t i = 0; i < san.size(); i++) {
    std::string token = (i % 2 == 0 ? std::to_string(i / 2 + 1) + ". " : "") + san[i] + " {a comment} ";
    one += token;
    wrapped += token + (i % 6 == 5 ? "\n" : "");
  }
  one += "*\n";
  wrapped += "*\n";
  ASSERT_GT(one.size(), 5000u);
  ASSERT_EQ(load_pgn_text(one), 0);
  Record from_one = snapshot();
  ASSERT_EQ(load_pgn_text(wrapped), 0);
  expect_same_positions(from_one, original);
  expect_same_positions(snapshot(), original);
}

// A line longer than the reader holds is refused whole: its moves are not half read.
TEST_F(PgnFile, OverLongLineIsRefused) {
  std::string text = roster_tags() + "1. e4 e5\n2. Nf3 {" + std::string(PGN_LINE_SIZE, 'x') + "} Nc6\n3. Bb5 *\n";
  MessageCatcher catcher;
  EXPECT_EQ(load_pgn_text(text), -1);
  EXPECT_EQ(game_end - 1, 2);
  EXPECT_NE(catcher.logged().find("PGN-Zeile laenger als 65535 Zeichen ueberlesen"), std::string::npos);
}

// More plies than the record holds: the record ends at its last entry and the rest is read over.
TEST_F(PgnFile, PlyLimit) {
  std::string text = roster_tags();
  for (int i = 0; i < 225; i++) text += std::to_string(2 * i + 1) + ". Nf3 Nf6 " + std::to_string(2 * i + 2) + ". Ng1 Ng8 ";
  text += "*\n";
  MessageCatcher catcher;
  EXPECT_EQ(load_pgn_text(text), 0);
  EXPECT_EQ(game_end, MAX_PARTIEZUEGE);
  EXPECT_NE(catcher.shown().find("*** MAX_PARTIEZUEGE >= 800 ueberschritten!"), std::string::npos);
}

// A game without a FEN tag keeps nothing of the game before: search records, clocks, the
// move-number offset and the half-move clock.
TEST_F(PgnFile, NoStaleRecords) {
  new_record("4k3/8/8/8/8/8/4P3/4K3 w - - 7 30");
  ASSERT_TRUE(play("e2e4") && play("e8d7"));
  for (int k = 0; k < 3; k++) {
    move_records[k][0] = 99, move_records[k][2] = 12345, move_records[k][3] = 0x0c0c0000;
    game_boards[k].move_time = 65;
    game_boards[k].clock_total = 600;
    game_boards[k].book_state = 1;
  }
  ASSERT_EQ(load_pgn_text(roster_tags() + "1. d4 d5 *\n"), 0);
  EXPECT_EQ(Zugnr_Offset, 0);
  EXPECT_EQ(locations[1].halfmove, 0);
  for (int k = 0; k < 3; k++) {
    for (int w = 0; w < MOVE_RECORD_WORDS; w++) EXPECT_EQ(move_records[k][w], 0) << k;
    EXPECT_EQ(game_boards[k].move_time, 0);
    EXPECT_EQ(game_boards[k].clock_total, 0);
    EXPECT_EQ(game_boards[k].book_state, 0);
  }
  // With a FEN tag the counters come from the tag.
  ASSERT_EQ(load_pgn_text(roster_tags("4k3/8/8/8/8/8/4P3/4K3 b - - 9 12") + "12... Kd7 *\n"), 0);
  EXPECT_EQ(Zugnr_Offset, 11);
  EXPECT_EQ(locations[1].halfmove, 9);
}

}  // namespace
