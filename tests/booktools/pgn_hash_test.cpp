// Hash books built from PGN files: values summed from the mover's view, the ply limit, a table
// that fills, saturation, and files that stop the reader.
#include <string>
#include <vector>

#include "base/game_record.h"
#include "book_tools_support.h"
#include "hashbook_builder.h"
#include "shared/game_state.h"
#include "tool_prompts.h"

namespace {

std::string three_games() {
  return pgn_game({"e4", "e5", "Nf3"}, "1-0", 1) + pgn_game({"e4", "c5"}, "0-1", 2) +
         pgn_game({"e4", "e5", "Nf3", "Nc6"}, "1/2-1/2", 3);
}

struct PgnValue {
  const char* moves;
  int value;
};

TEST_F(BookToolsTest, ResultsAddUpFromTheMoversView) {
  dir_.write("g.pgn", three_games());
  build("g.pgn\nhb\n0\n100\n");
  const PgnValue expected[] = {
      {"e2e4", 0},        // +1 -1 0 (a stored 0 reads as 1 in the book)
      {"e2e4 e7e5", -1},  // -1 0
      {"e2e4 e7e5 g1f3", 1},
      {"e2e4 c7c5", 1},
      {"e2e4 e7e5 g1f3 b8c6", 0},
  };
  for (const PgnValue& e : expected) EXPECT_EQ(value("hb", e.moves), e.value) << e.moves;
  EXPECT_EQ(records("hb.hbd").size(), 2u);
  EXPECT_EQ(records("hb.hbl").size(), 3u);
  std::string log = log_text();
  EXPECT_NE(log.find("Datei g.pgn ok, 1 3 refound\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Gew.Weiss 1, Gew.Schwarz 1, Remis 1, Spiele 3\n"), std::string::npos) << log;
  for (const HashFileRecord& r : records("hb.hbd")) EXPECT_EQ(r.filler, 0xff);
}

// The ".pgn" is added when the name as given does not open; afterwards the game record stands
// at the start of the last game read.
TEST_F(BookToolsTest, NameWithoutExtensionAndTheRecordAfterwards) {
  dir_.write("g.pgn", three_games());
  answer("g\nhb\n0\n100\n");
  pgn2hash();
  EXPECT_EQ(value("hb", "e2e4 c7c5"), 1);
  EXPECT_EQ(game_end, 5);  // the third game's four plies
  EXPECT_EQ(zugnr, 1);
}

TEST_F(BookToolsTest, PlyLimitHashesTwiceTheMovesAnswered) {
  TestGame g = random_game(40, 7);
  ASSERT_EQ(g.san.size(), 40u);
  dir_.write("g.pgn", pgn_game(g.san, "*"));
  build("g.pgn\nhb\n10\n100\n");
  EXPECT_LE(records("hb.hbl").size() + records("hb.hbd").size(), 20u);
  EXPECT_EQ(value("hb", g.moves(20)), 0);
  EXPECT_EQ(value("hb", g.moves(21)), NOT_IN_BOOK);
}

struct LimitCase {
  const char* answer;
  int plies;
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << "answer " << c.answer; }

class PlyLimit : public BookToolsTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(PlyLimit, IsTwiceTheAnswerAtMost800) {
  answer(std::string(GetParam().answer) + "\n");
  EXPECT_EQ(ask_ply_limit(), GetParam().plies);
}

INSTANTIATE_TEST_SUITE_P(Answers, PlyLimit,
                         ::testing::Values(LimitCase{"0", 800}, LimitCase{"7", 14}, LimitCase{"400", 800},
                                           LimitCase{"401", 800}, LimitCase{"-3", 800},
                                           LimitCase{"99999999999999", 800}, LimitCase{"-99999999999999", 800}));

// A table of 1 KB holds 42 positions a side: three long games from 1.e4 fill the LITE table
// first. Nothing is written, and a book of the same name stays as it was.
TEST_F(BookToolsTest, FullTableLeavesTheOldBook) {
  std::string text;
  for (unsigned seed = 1; seed <= 3; seed++) {
    TestGame g = random_game(40, seed, {"e2e4"});
    ASSERT_EQ(g.san.size(), 40u);
    text += pgn_game(g.san, "*", int(seed));
  }
  dir_.write("g.pgn", text);
  dir_.write("hb.hbl", "old white");
  dir_.write("hb.hbd", "old black");
  build("g.pgn\nhb\n0\n1\n");
  EXPECT_NE(shown().find("HT LITE voll|"), std::string::npos) << shown();
  EXPECT_EQ(dir_.read("hb.hbl"), "old white");
  EXPECT_EQ(dir_.read("hb.hbd"), "old black");
  EXPECT_FALSE(dir_.has("hb.hbl.tmp"));
  EXPECT_FALSE(dir_.has("hb.hbd.tmp"));
}

// 40 000 wins after 1.e4 saturate at 32767; a 16-bit sum would wrap to a loss.
TEST_F(BookToolsTest, ManyWinsSaturate) {
  std::string one = pgn_game({"e4"}, "1-0");
  std::string text;
  text.reserve(one.size() * 40000);
  for (int i = 0; i < 40000; i++) text += one;
  dir_.write("g.pgn", text);
  build("g.pgn\nhb\n0\n100\n");
  EXPECT_EQ(value("hb", "e2e4"), 32767);
}

// A tag line the reader cannot take would be met again and again: the file ends there.
TEST_F(BookToolsTest, BrokenTagSectionEndsTheFile) {
  dir_.write("g.pgn", pgn_game({"e4", "e5"}, "1-0", 1) + "[Event \"broken\n[Site \"s\"]\n\n1. d4 1-0\n\n" +
                          pgn_game({"c4"}, "1-0", 3));
  build("g.pgn\nhb\n0\n100\n");
  EXPECT_EQ(value("hb", "e2e4"), 1);
  EXPECT_EQ(value("hb", "c2c4"), NOT_IN_BOOK);
  EXPECT_NE(log_text().find("Fehler in g.pgn gefunden!\n"), std::string::npos) << log_text();
}

struct EndCase {
  const char* name;
  std::string answers;
  const char* shown;  // a message, or empty
};
void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class BuildEnds : public BookToolsTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(BuildEnds, WithoutABook) {
  dir_.write("g.pgn", three_games());
  build(GetParam().answers);
  if (GetParam().shown[0]) {
    EXPECT_NE(shown().find(GetParam().shown), std::string::npos) << shown();
  }
  EXPECT_FALSE(dir_.has("hb.hbl"));
  EXPECT_FALSE(dir_.has("hb.hbd"));
  EXPECT_FALSE(dir_.has("hb.hbl.tmp"));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, BuildEnds,
    ::testing::Values(EndCase{"NoInput", "0\n", ""}, EndCase{"MissingInput", "nirgends.pgn\n", ""},
                      EndCase{"NoBookName", "g.pgn\n0\n", ""}, EndCase{"ZeroKB", "g.pgn\nhb\n0\n0\n", ""},
                      EndCase{"NegativeKB", "g.pgn\nhb\n0\n-5\n", ""},
                      EndCase{"HugeKB", "g.pgn\nhb\n0\n2147483647\n", "PGN 2 HASH: malloc ging schief"},
                      EndCase{"LongInputName", std::string(131, 'g') + "\n", "Name zu lang"},
                      EndCase{"LongBookName", "g.pgn\n" + std::string(131, 'h') + "\n", "Name zu lang"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
