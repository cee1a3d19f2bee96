// Hash books built from foreign books: one tree written by the test's encoder in all three
// formats gives the same book with the weights of the format tables; damaged books.
#include <string>
#include <vector>

#include "book_tools_support.h"
#include "foreign_book.h"
#include "hashbook_builder.h"
#include "input/move_entry.h"

namespace {

// Alternatives at depths 1 and 2, all four weights, a transposition, an illegal line (b1c3
// a7a4), a line that promotes (b7a8) and lines after the illegal one.
const std::vector<BookNode> TREE = {
    {"g1f3", 100, {{"g8f6", 10, {{"b1c3", 1, {}}}}, {"d7d5", -1, {}}}},
    {"b1c3", 10, {{"g8f6", 100, {{"g1f3", -1, {}}}}, {"a7a4", 1, {}}, {"d7d5", 1, {}}}},
    {"a2a4", -1, {{"b7b5", 1, {{"a4b5", 10, {{"a7a6", 100, {{"b5a6", 1, {{"c8b7", -1, {{"a6b7", 10, {{"g8f6", 100, {{"b7a8", 1, {}}}}}}}}}}}}}}}}}},
    {"e2e4", -1, {}},
};

// The moves lead from the start position to the one looked up, and value is the weight that the
// last of these moves must have in the book.
struct Expected {
  const char* moves;
  int value;
};
// TREE gives the promotion as b7a8, squares only, but it is looked up as b7a8q, so the builder has
// to make it a queen. Rows such as "b1c3 d7d5" and "a2a4" come after the illegal a7a4 in the tree
// and show that reading goes on past it.
const Expected EXPECTED[] = {
    {"g1f3", 100},
    {"g1f3 g8f6", 10},
    {"g1f3 g8f6 b1c3", 1},
    {"b1c3 g8f6 g1f3", 1},  // the same position: the first weight stays
    {"g1f3 d7d5", -1},
    {"b1c3", 10},
    {"b1c3 g8f6", 100},
    {"b1c3 d7d5", 1},
    {"a2a4", -1},
    {"a2a4 b7b5", 1},
    {"a2a4 b7b5 a4b5", 10},
    {"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 g8f6", 100},
    {"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 g8f6 b7a8q", 1},
    {"e2e4", -1},
};

// The extension decides which reader the builder uses. The first row also supplies the reference
// book in ThreeFormatsGiveTheSameBook.
const ForeignCase FORMATS[] = {
    {Foreign::FBK, "fbk", ".fbk"},
    {Foreign::GENIUS, "Genius", ".bok"},
    {Foreign::CHESSMASTER, "ChessMaster", ".obk"},
};

// BookToolsTest is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ForeignBook : public BookToolsTest, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignBook, TreeGivesTheWeightsOfItsMoves) {
  std::string name = std::string("tree") + GetParam().extension;
  dir_.write(name, foreign_book(GetParam().kind, TREE));
  // The answers are the input file, the book name and the table size in KB. A PGN file needs one
  // more answer, the move limit, before the size.
  build(name + "\nhb\n100\n");
  for (const Expected& e : EXPECTED) EXPECT_EQ(value("hb", e.moves), e.value) << e.moves;
  // The tree has ten White moves, but g1f3 after b1c3 g8f6 reaches a position already stored,
  // which leaves 9. Of its nine Black moves the illegal a7a4 drops out, which leaves 8.
  EXPECT_EQ(records("hb.hbd").size(), 9u);  // positions with Black to move
  EXPECT_EQ(records("hb.hbl").size(), 8u);
  std::string log = log_text();
  EXPECT_NE(log.find("load_foreignbook: illegaler Zug 1(2): a7a4\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Fehler in " + name + " gefunden!\n"), std::string::npos) << log;
  EXPECT_EQ(log.find("ok,"), std::string::npos) << log;  // an error: no "Datei ... ok" line
  // The tree contains a promotion, so this also checks that the build leaves promotion_prompt_off
  // at 0 for whatever runs next in the process.
  EXPECT_EQ(promotion_prompt_off, 0);
  EXPECT_FALSE(dir_.has("hb.hbl.tmp"));
}

// All three formats of the tree give one book, byte for byte, whatever was read before.
TEST_F(BookToolsTest, ThreeFormatsGiveTheSameBook) {
  // Holds the .hbl and .hbd bytes of the first format. An empty first[0] marks the first round,
  // which works only because that file has records in it.
  std::string first[2];
  for (const ForeignCase& c : FORMATS) {
    std::string name = std::string("tree") + c.extension;
    dir_.write(name, foreign_book(c.kind, TREE));
    build(name + "\n" + c.name + "\n100\n");
    std::string hbl = dir_.read(std::string(c.name) + ".hbl"), hbd = dir_.read(std::string(c.name) + ".hbd");
    if (first[0].empty()) {
      first[0] = hbl;
      first[1] = hbd;
      // Nine records of 12 bytes, 108 in all; without this check three equally wrong books would
      // pass.
      EXPECT_EQ(hbd.size(), 9u * 12);
    } else {
      EXPECT_EQ(hbl, first[0]) << c.name;
      EXPECT_EQ(hbd, first[1]) << c.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, ForeignBook, ::testing::ValuesIn(FORMATS),
                         [](const auto& p) { return std::string(p.param.name); });

// The alternative of a record that ends its line takes its place (fbk: flag clear).
TEST_F(BookToolsTest, FbkAlternativeReplacesTheLastMove) {
  // e2e4 does not end its line, so e7e5 is read as the reply. e7e5 ends the line and announces
  // another move at its depth, so c7c5 is also a reply to e2e4 and not a third ply.
  std::string book = foreign_record(Foreign::FBK, "e2e4", 1, false, false) +
                     foreign_record(Foreign::FBK, "e7e5", 10, true, true) +
                     foreign_record(Foreign::FBK, "c7c5", 100, false, true);
  dir_.write("pair.fbk", book);
  build("pair.fbk\nhb\n100\n");
  EXPECT_EQ(value("hb", "e2e4 e7e5"), 10);
  EXPECT_EQ(value("hb", "e2e4 c7c5"), 100);
  EXPECT_EQ(value("hb", "e2e4"), 1);
  EXPECT_NE(log_text().find("Datei pair.fbk ok, 0 1 refound\n"), std::string::npos) << log_text();
}

struct DamagedCase {
  const char* name;
  const char* file;
  // A row written as a plain literal would end at its first zero byte; rows made with
  // foreign_record keep their full length.
  std::string bytes;
  const char* message;  // shown, or empty
  const char* logged;   // in the log, or empty
  bool books;           // the pair is written
  // dark counts the records of hb.hbd (Black to move), lite those of hb.hbl (White to move). They
  // are compared only when books is true.
  int dark, lite;       // records in it
};
// GoogleTest prints the parameter through this, so a failure shows the case name instead of the
// raw bytes.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

// No record ends the line or offers an alternative, so the line grows by one ply with each record.
std::string line_of(int records) {
  std::string s;
  for (int i = 0; i < records; i++) s += foreign_record(Foreign::FBK, i % 2 ? "g8f6" : "g1f3", 1, false, false);
  return s;
}

// A bad header stops the build before a pair is written, while a file without moves still gives an
// empty pair. Later damage keeps what was complete: in UnfinishedLastLine e2e4 ends its line and
// is stored, d2d4 never does and is not, hence one dark record.
const DamagedCase DAMAGED[] = {
    {"GeniusShortHeader", "x.bok", "\xAA", "Datei <x.bok> ist kein Genius Buch!", "", false, 0, 0},
    {"GeniusWrongHeader", "x.cgs", "\x55\xAA", "Datei <x.cgs> ist kein Genius Buch!", "", false, 0, 0},
    {"ChessMasterShortHeader", "x.obk", "UGW", "Datei <x.obk> ist kein ChessMaster Buch!", "", false, 0, 0},
    {"EmptyFbk", "x.fbk", "", "", "Datei x.fbk ok, 0 0 refound\n", true, 0, 0},
    {"EmptyGenius", "x.bok", "\xAA\x55", "", "Datei x.bok ok, 0 0 refound\n", true, 0, 0},
    {"OddTrailingByte", "x.fbk", foreign_record(Foreign::FBK, "e2e4", 1, true, true) + "\x01",
     "", "endet mit einem einzelnen Byte", true, 1, 0},
    {"UnfinishedLastLine", "x.fbk",
     foreign_record(Foreign::FBK, "e2e4", 1, false, true) + foreign_record(Foreign::FBK, "d2d4", 1, true, false),
     "", "Datei x.fbk ok, 0 0 refound\n", true, 1, 0},
    {"LineLongerThanTheRecord", "x.fbk", foreign_record(Foreign::FBK, "e2e4", 1, false, true) + line_of(900), "",
     "Fehler in x.fbk gefunden!\n", true, 1, 0},
};

class DamagedBook : public BookToolsTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedBook, IsReportedAndWhatWasReadIsKept) {
  const DamagedCase& c = GetParam();
  dir_.write(c.file, c.bytes);
  answer(std::string(c.file) + "\nhb\n100\n");
  make_hashbook();
  // An empty expectation is skipped: such a row does not demand that nothing was shown.
  if (c.message[0]) {
    EXPECT_NE(shown().find(c.message), std::string::npos) << shown();
  }
  if (c.logged[0]) {
    EXPECT_NE(log_text().find(c.logged), std::string::npos) << log_text();
  }
  // The two files belong together: both must exist or neither.
  EXPECT_EQ(dir_.has("hb.hbl"), c.books);
  EXPECT_EQ(dir_.has("hb.hbd"), c.books);
  if (c.books) {
    EXPECT_EQ(records("hb.hbd").size(), size_t(c.dark));
    EXPECT_EQ(records("hb.hbl").size(), size_t(c.lite));
  }
  EXPECT_EQ(promotion_prompt_off, 0);
}

INSTANTIATE_TEST_SUITE_P(Books, DamagedBook, ::testing::ValuesIn(DAMAGED),
                         [](const auto& p) { return std::string(p.param.name); });

struct KindCase {
  const char* name;
  BookInput kind;
};
void PrintTo(const KindCase& c, std::ostream* os) { *os << c.name; }

class InputKind : public ::testing::TestWithParam<KindCase> {};

// The last extension decides, and its case matters: "a.FBK" counts as PGN, like all names without
// a known extension. A dot in a directory name, as in "dir.fbk/games", does not count.
TEST_P(InputKind, ComesFromTheFileNamesExtension) { EXPECT_EQ(book_input_kind(GetParam().name), GetParam().kind); }

INSTANTIATE_TEST_SUITE_P(Names, InputKind,
                         ::testing::Values(KindCase{"a.fbk", BookInput::FBK}, KindCase{"a.bok", BookInput::GENIUS},
                                           KindCase{"a.cgs", BookInput::GENIUS},
                                           KindCase{"a.obk", BookInput::CHESSMASTER},
                                           KindCase{"a.pgn", BookInput::PGN}, KindCase{"a.FBK", BookInput::PGN},
                                           KindCase{"dir.fbk/games", BookInput::PGN},
                                           KindCase{"x.y.obk", BookInput::CHESSMASTER},
                                           KindCase{"noext", BookInput::PGN}, KindCase{"a.fbkx", BookInput::PGN}),
                         [](const auto& p) {
                           std::string n;
                           // GoogleTest accepts only letters, digits and underscores in test
                           // names, so "dir.fbk/games" becomes "dir_fbk_games". The cast is needed
                           // because isalnum is undefined for negative char values.
                           for (char ch : std::string(p.param.name)) n += std::isalnum((unsigned char)ch) ? ch : '_';
                           return n;
                         });

}  // namespace
