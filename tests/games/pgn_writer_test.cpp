// The PGN writer's exact text: tags, escapes, comments, move numbers, the FEN tag and the
// result.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <sstream>
#include <string>

#include "base/data_files.h"
#include "base/game_record.h"
#include "files/pgn_writer.h"
#include "game_support.h"
#include "search/search_limits.h"
#include "shared/game_state.h"
#include "shared/run_mode.h"

namespace {

// Fixes the inputs that would otherwise vary between runs (start time, round, opponent, engine
// name), so the tests can compare the writer's text exactly.
class PgnWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    games_init();
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so month 2 is March and the Date tag reads
    // 2024.03.05. A negative tm_isdst lets mktime work out daylight saving for the local zone.
    t.tm_year = 2024 - 1900, t.tm_mon = 2, t.tm_mday = 5, t.tm_hour = 12;
    t.tm_isdst = -1;
    game_start_time = int(std::mktime(&t));
    partie_nr = 3;
    std::snprintf(opponent_name, NAME_SIZE, "Gegner");
    engine = std::string(program_name) + " 3.61";
  }
  std::string engine;
};

// The moves part: everything after the empty line that ends the tags.
std::string movetext(const std::string& pgn) { return pgn.substr(pgn.find("\n\n") + 2); }

// A quote and a backslash inside a tag value each gain a backslash: a "b" \c is written as a \"b\"
// \\c.
TEST_F(PgnWrite, TagsWithEscapesAndTheEngineOnItsSide) {
  std::snprintf(pgn_event, PGN_TEXT_SIZE, "%s", "a \"b\" \\c");
  std::snprintf(pgn_site, PGN_TEXT_SIZE, "%s", "Here");
  ASSERT_TRUE(play("e2e4") && play("e7e5"));
  colcmp = BLACK;
  EXPECT_EQ(write_pgn_text(), "[Event \"a \\\"b\\\" \\\\c\"]\n[Site \"Here\"]\n[Date \"2024.03.05\"]\n[Round \"3\"]\n"
                              "[White \"Gegner\"]\n[Black \"" + engine + "\"]\n[Result \"*\"]\n\n1. e4 e5 *\n\n");
}

// Comments: value, depth and time for the engine's moves, the time alone for the opponent's.
TEST_F(PgnWrite, CommentsOfBothSides) {
  pgn_comments = 1;
  ASSERT_TRUE(play("e2e4") && play("e7e5") && play("g1f3") && play("b8c6"));
  colcmp = BLACK;
  game_boards[1].move_time = 65;
  // Records and boards share the ply index, so entry 2 belongs to 1... e5. The value is in 64ths
  // of a pawn: 16 / 64 prints as 0.25, and -40 below as -0.62. A move_time of 65 seconds prints as
  // 1:05.
  move_records[2][0] = 16, move_records[2][1] = 9, move_records[2][2] = 1000;
  game_boards[2].move_time = 65;
  // Ply 4 has a search record but no move time, so its comment ends in 0:00. Ply 3 is the
  // opponent's and has no time either, so Nf3 gets no comment at all.
  move_records[4][0] = -40, move_records[4][1] = 7, move_records[4][2] = 500;
  EXPECT_EQ(movetext(write_pgn_text()), "1. e4 { 1:05 } e5 { 0.25/9 1:05 } 2. Nf3 Nc6 { -0.62/7 0:00 } *\n\n");
}

struct FenCase {
  const char* name;
  const char* fen;         // the start
  const char* moves;       // coordinates, one blank apart
  const char* fen_tag;     // expected, empty for none
  const char* text;        // expected movetext
};
// GoogleTest calls this to show the parameter, so a failure names the case instead of dumping the
// struct's bytes.
void PrintTo(const FenCase& c, std::ostream* out) { *out << c.name; }

class PgnFenTag : public PgnWrite, public ::testing::WithParamInterface<FenCase> {};

TEST_P(PgnFenTag, WrittenWhenTheStartDiffers) {
  const FenCase& c = GetParam();
  new_record(c.fen);
  std::istringstream moves(c.moves);
  // An empty move list plays nothing, and the expected movetext is then the result alone.
  for (std::string m; moves >> m;) ASSERT_TRUE(play(m)) << m;
  std::string pgn = write_pgn_text();
  size_t tag = pgn.find("[FEN \"");
  if (!c.fen_tag[0]) {
    EXPECT_EQ(tag, std::string::npos) << pgn;
  } else {
    // SetUp has to stand directly before FEN, since both are searched for as one string.
    EXPECT_NE(pgn.find("[SetUp \"1\"]\n[FEN \"" + std::string(c.fen_tag) + "\"]\n"), std::string::npos) << pgn;
  }
  EXPECT_EQ(movetext(pgn), c.text);
}

// Each case after the first differs from the standard start in at least one FEN field, and the
// half-move clock or the move number alone is enough to require the tag. With Black to move at 30,
// numbering opens with "30..." and White's reply is 31.
INSTANTIATE_TEST_SUITE_P(
    Starts, PgnFenTag,
    ::testing::Values(
        FenCase{"standard", "", "e2e4", "", "1. e4 *\n\n"},
        FenCase{"black_to_move", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", "e7e5 g1f3",
                "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", "1... e5 2. Nf3 *\n\n"},
        FenCase{"move_thirty", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 30", "d2d4",
                "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 30", "30. d4 *\n\n"},
        FenCase{"halfmove_clock", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 5 1", "",
                "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 5 1", "*\n\n"},
        FenCase{"castling", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Kkq - 0 1", "", 
                "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Kkq - 0 1", "*\n\n"},
        FenCase{"black_at_move_thirty", "4k3/8/8/8/8/8/4P3/4K3 b - - 0 30", "e8d7 e2e4 d7e6",
                "4k3/8/8/8/8/8/4P3/4K3 b - - 0 30", "30... Kd7 31. e4 Ke6 *\n\n"}),
    [](const ::testing::TestParamInfo<FenCase>& p) { return std::string(p.param.name); });

// The value counts only when a running game was left for a new one: 100 for a Black engine gives
// 0-1, as does -100 for a White one. Left by quit, even 500 gives "*".
struct ResultCase {
  int code;
  int engine;       // colour
  int left;         // 0 running, 1 left by remis, 2 left by new, 3 left by quit
  int value;        // the last value
  const char* text;
};
void PrintTo(const ResultCase& c, std::ostream* out) {
  *out << "code " << c.code << (c.engine ? " engine Black" : " engine White") << " left " << c.left << " value " << c.value;
}

class PgnResult : public ::testing::TestWithParam<ResultCase> {};

TEST_P(PgnResult, ByCodeAndColour) {
  const ResultCase& c = GetParam();
  Partieende = c.code;
  colcmp = c.engine;
  last_value = c.value;
  leave_game = c.left != 0;
  remis_agreed = c.left == 1;
  new_game_request = c.left == 2;
  char text[PGN_RESULT_SIZE];
  pgn_result(text);
  EXPECT_STREQ(text, c.text);
  // These flags are globals that outlive the test, so they are cleared for whatever runs next in
  // the process.
  leave_game = remis_agreed = new_game_request = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Codes, PgnResult,
    ::testing::Values(ResultCase{GAME_RUNNING, WHITE, 0, 500, "*"}, ResultCase{GAME_RUNNING, WHITE, 3, 500, "*"},
                      ResultCase{GAME_RUNNING, WHITE, 1, 0, "1/2-1/2"}, ResultCase{GAME_RUNNING, BLACK, 2, 100, "0-1"},
                      ResultCase{GAME_RUNNING, WHITE, 2, -100, "0-1"}, ResultCase{STALEMATE, WHITE, 0, 0, "1/2-1/2"},
                      ResultCase{REPETITION, BLACK, 0, 0, "1/2-1/2"}, ResultCase{FIFTY_MOVES, WHITE, 0, 0, "1/2-1/2"},
                      ResultCase{MATERIAL_DRAW, WHITE, 0, 0, "1/2-1/2"}, ResultCase{ENGINE_MATED, WHITE, 0, 0, "0-1"},
                      ResultCase{ENGINE_MATED, BLACK, 0, 0, "1-0"}, ResultCase{ENGINE_MATES, BLACK, 0, 0, "0-1"},
                      ResultCase{ENGINE_RESIGNS, WHITE, 0, 0, "0-1"}, ResultCase{OPPONENT_RESIGNS, WHITE, 0, 0, "1-0"},
                      ResultCase{OPPONENT_RESIGNS, BLACK, 0, 0, "0-1"}, ResultCase{NO_GAME, WHITE, 0, 0, "*"},
                      ResultCase{12345, WHITE, 0, 0, "*"}));

// A loaded game stands at its start: the engine's colour and last value come from the
// records of the plies that hold a node count.
TEST_F(PgnWrite, ColourFromTheRecordsOfALoadedGame) {
  ASSERT_TRUE(play("e2e4") && play("e7e5") && play("g1f3") && play("b8c6"));
  // Plies 2 and 4 are Black's moves, so node counts there mark the engine as Black, and the later
  // one supplies the last value, 900.
  move_records[2][2] = 100, move_records[4][2] = 100, move_records[4][0] = 900;
  zugnr = 1;
  // Deliberately the wrong colour: the check below passes only if writing the text also corrects
  // colcmp.
  colcmp = WHITE;
  Partieende = GAME_RUNNING;
  std::string pgn = write_pgn_text();
  EXPECT_EQ(colcmp, BLACK);
  EXPECT_EQ(last_value, 900);
  EXPECT_NE(pgn.find("[Black \"" + engine + "\"]"), std::string::npos) << pgn;
}

// Long games wrap before a move number past column 62 and keep their lines short.
TEST_F(PgnWrite, LinesWrap) {
  play_random(300, 3);
  pgn_comments = 1;
  // Times that grow with the ply make the comments wider as the game goes on.
  for (int i = 1; i < game_end; i++) game_boards[i].move_time = 61 * i;
  std::istringstream lines(movetext(write_pgn_text()));
  int count = 0;
  for (std::string line; std::getline(lines, line); count++) EXPECT_LE(line.size(), 90u) << line;
  // Guards against a pass on short or unwrapped text, which could meet the length limit trivially.
  EXPECT_GT(count, 20);
}

}  // namespace
