// The opening's name: the key files "lang.key", "eco.key" and "nic.key" with the choice
// between the code files, and the "!K" lines of the text book.
#include <cstdio>
#include <string>
#include <vector>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/run_flags.h"
#include "book_support.h"
#include "books/opening_book.h"
#include "notation/fen_epd.h"

namespace {

// The prompt hook passes the text and no context, so capture_prompt reaches the running test's
// prompts_ through this pointer. SetUp points it at the new fixture before it installs the hook,
// so no prompt can land in the vector of a test that has ended.
std::vector<std::string>* prompts;
void capture_prompt(const char* text) { prompts->push_back(text); }

class Keys : public BookTest {
 protected:
  void SetUp() override {
    BookTest::SetUp();
    prompts = &prompts_;
    display_hooks.show_prompt = capture_prompt;
    // Two plies are on the board from here on: in the key files below, 2 means the current
    // position and 1 the one before Black's reply.
    play_game("e2e4 c7c5");
    // With a high limit get_book_key gives up, as NothingBelowTheLimit shows; 0 lets it search in
    // the tests that open no book.
    book_limit = 0;
  }
  // The EPD fields of the game position after k plies.
  static std::string epd(int k) {
    char text[FEN_TEXT_SIZE];
    // k counts from 0, the start position, and must not go past the plies played.
    pos_to_epd(game_boards[k], text);
    return text;
  }
  // A key file of line pairs: the position after k plies and its text.
  void key_file(const std::string& name, const std::vector<std::pair<int, std::string>>& pairs,
                const std::string& end = "\n") {
    std::string text;
    for (const auto& p : pairs) text += epd(p.first) + end + p.second + end;
    dir_.write(name, text);
  }
  std::string shown() const { return messages_.empty() ? "<none>" : messages_.back(); }

  std::vector<std::string> prompts_;
};

// The files present and the answers to the prompt, against the text shown.
struct ChoiceCase {
  const char* name;
  bool eco, nic, lang;
  const char* answers;
  const char* shown;
  size_t prompts;
};
void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }

class KeyChoice : public Keys, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(KeyChoice, ShowsTheChosenFilesText) {
  const ChoiceCase& c = GetParam();
  // Both positions of the game are named, so "B20" on the screen shows that the current position
  // wins over the "B00" one ply back.
  if (c.eco) key_file("eco.key", {{1, "B00 Koenigsbauer"}, {2, "B20"}});
  if (c.nic) key_file("nic.key", {{2, "SI 1"}});
  if (c.lang) key_file("lang.key", {{2, "Sizilianische Verteidigung"}});
  answer(c.answers);
  choose_key_files();
  int r = get_book_key();
  EXPECT_EQ(r, std::string(c.shown) == "<none>" ? -1 : 0);
  EXPECT_EQ(shown(), c.shown);
  EXPECT_EQ(prompts_.size(), c.prompts);
  for (const std::string& p : prompts_) EXPECT_EQ(p, "Gib Schluessel(eco oder nic): ");
}

// The blank between code and long name stays when one of them is absent, hence "B20 " and "
// Sizilianische Verteidigung". The answer "q" gives up the codes but not lang.key; "0" without
// lang.key leaves nothing to show. "xyz" is not accepted, so "eco" answers a second prompt.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyChoice,
    ::testing::Values(ChoiceCase{"EcoAlone", true, false, false, "", "B20 ", 0},
                      ChoiceCase{"NicAlone", false, true, false, "", "SI 1 ", 0},
                      ChoiceCase{"AnswerECO", true, true, false, "ECO\n", "B20 ", 1},
                      ChoiceCase{"AnswerNic", true, true, false, "nic\n", "SI 1 ", 1},
                      ChoiceCase{"AnswerQuitKeepsTheLongNames", true, true, true, "q\n", " Sizilianische Verteidigung",
                                 1},
                      ChoiceCase{"AnswerZeroChoosesNoCodes", true, true, false, "0\n", "<none>", 1},
                      ChoiceCase{"OtherAnswersAskAgain", true, true, false, "xyz\neco\n", "B20 ", 2},
                      ChoiceCase{"LongNamesAndCodes", true, false, true, "", "B20 Sizilianische Verteidigung", 0},
                      ChoiceCase{"LongNamesAlone", false, false, true, "", " Sizilianische Verteidigung", 0}),
    [](const ::testing::TestParamInfo<ChoiceCase>& p) { return std::string(p.param.name); });

// In a protocol mode the interface's next line is no answer: "eco.key" is taken.
TEST_F(Keys, ProtocolModesTakeEcoWithoutAsking) {
  key_file("eco.key", {{2, "B20"}});
  key_file("nic.key", {{2, "SI 1"}});
  // With both code files present a console run would ask, as in AnswerECO; the mode has to be set
  // before the files are chosen.
  protocol_mode = 1;
  choose_key_files();
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(get_book_key(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), " B20 \n\n");
  EXPECT_TRUE(prompts_.empty());
}

struct FileCase {
  const char* name;
  std::string text;  // "@2" stands for the EPD fields after two plies
  int result;
};
void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

class KeyFile : public Keys, public ::testing::WithParamInterface<FileCase> {};

TEST_P(KeyFile, MatchesWholeLinesOnly) {
  std::string text = GetParam().text;
  // The cases are built before any fixture has played its game, so the position is filled in here.
  // The loop ends because EPD fields contain no '@'.
  for (size_t at; (at = text.find("@2")) != std::string::npos;) text.replace(at, 2, epd(2));
  dir_.write("eco.key", text);
  choose_key_files();
  EXPECT_EQ(get_book_key(), GetParam().result);
  if (GetParam().result == 0) {
    EXPECT_EQ(shown(), "B20 ");
  }
}

// The position must fill its line up to the line end, CR LF included: counters or a single blank
// after it make a miss. A position on the last line has no text to show and is a miss too.
INSTANTIATE_TEST_SUITE_P(Cases, KeyFile,
                         ::testing::Values(FileCase{"Plain", "@2\nB20\n", 0}, FileCase{"Crlf", "@2\r\nB20\r\n", 0},
                                           FileCase{"NoLineEndAtTheEnd", "@2\nB20", 0},
                                           FileCase{"WithCounters", "@2 0 2\nB20\n", -1},
                                           FileCase{"TrailingBlank", "@2 \nB20\n", -1},
                                           FileCase{"NoTextAfterIt", "x\n@2", -1}, FileCase{"Empty", "", -1},
                                           FileCase{"OverlongLinesBefore", std::string(1500, 'x') + "\n@2\nB20\n", 0}),
                         [](const ::testing::TestParamInfo<FileCase>& p) { return std::string(p.param.name); });

TEST_F(Keys, NothingBelowTheLimit) {
  key_file("eco.key", {{2, "B20"}});
  choose_key_files();
  // File and position match, so the limit alone causes the -1.
  book_limit = 99999;
  EXPECT_EQ(get_book_key(), -1);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(Keys, UmlautEscapes) {
  // The file holds a backslash, a quote and the vowel; what is shown has one byte instead, 0x81
  // and 0x94, the u and o umlauts of code page 437. The escapes in the expected text end where
  // they should because 'r' and 'n' are not hex digits.
  key_file("lang.key", {{2, "Sizilianisch f\\\"ur K\\\"onige"}});
  choose_key_files();
  EXPECT_EQ(get_book_key(), 0);
  EXPECT_EQ(shown(), " Sizilianisch f\x81r K\x94nige");
}

// The name found stays while the game goes on out of the file, and going back below it starts
// again from nothing.
TEST_F(Keys, FollowsTheGame) {
  key_file("eco.key", {{1, "B00"}, {2, "B20"}});
  choose_key_files();
  play_game("e2e4 c7c5 g1f3");
  EXPECT_EQ(get_book_key(), 0);
  EXPECT_EQ(shown(), "B20 ");
  play_game("e2e4 c7c5 g1f3 b8c6");
  EXPECT_EQ(get_book_key(), 0);
  EXPECT_EQ(shown(), "B20 ");
  // play_game takes the whole game from the start, so this goes back to one ply, and the "B20"
  // kept through plies 3 and 4 must give way to "B00".
  play_game("e2e4");
  EXPECT_EQ(get_book_key(), 0);
  EXPECT_EQ(shown(), "B00 ");
  // The position is still in eco.key, yet the lookup now fails: the reset undoes more than the
  // name found.
  reset_book_key();
  EXPECT_EQ(get_book_key(), -1);
}

TEST_F(Keys, MissingFileIsLogged) {
  key_file("eco.key", {{2, "B20"}});
  choose_key_files();
  // The choice made above stands, and the file is missed at the lookup itself.
  std::remove("eco.key");
  EXPECT_EQ(get_book_key(), -1);
  EXPECT_NE(log_text().find("kann Datei eco.key nicht oeffnen\n"), std::string::npos);
}

// Without key files the book's "!K" lines name the opening, counted in the reader's lines:
// pieces of an overlong line and continuation lines count.
TEST_F(Keys, BookLinesCountedAsTheReaderCounts) {
  dir_.write("opening.bok", ";" + std::string(1500, 'x') + "\nd2d4 -\nd7d5\n!K Sizilianisch\ne2e4 c7c5\n!K Falsch\n");
  open_book("opening.bok");
  choose_key_files();
  EXPECT_EQ(get_book_key(), 0);
  EXPECT_EQ(shown(), " Sizilianisch");
  EXPECT_NE(log_text().find("anz=1, lino=6\n"), std::string::npos) << log_text();
  protocol_mode = 1;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(get_book_key(), 0);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "  Sizilianisch\n \n");
}

TEST_F(Keys, BookLinesOfANewBook) {
  dir_.write("opening.bok", "!K Alt\ne2e4 c7c5\n");
  open_book("opening.bok");
  choose_key_files();
  EXPECT_EQ(get_book_key(), 0);
  dir_.write("other.bok", "!K Neu\ne2e4 c7c5\n");
  open_book("other.bok");
  EXPECT_EQ(get_book_key(), 0);
  EXPECT_EQ(shown(), " Neu");
}

TEST_F(Keys, PositionOutsideTheBookHasNoKey) {
  dir_.write("opening.bok", "!K Damengambit\nd2d4 d7d5 c2c4\n");
  open_book("opening.bok");
  choose_key_files();
  EXPECT_EQ(get_book_key(), -1);
  EXPECT_TRUE(messages_.empty() || messages_.back().empty());
}

}  // namespace
