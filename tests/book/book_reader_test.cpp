// The text book reader: fixture texts against the positions of the image they give, with
// keys from the game-level move interface, and the reader's log lines.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/game_record.h"
#include "board/board.h"
#include "book_support.h"
#include "books/book_text.h"
#include "books/opening_book.h"
#include "shared/game_state.h"

namespace {

// A position the image must hold, looked up by the key that results from playing these moves on
// the board.
struct Entry {
  const char* moves;  // the book line up to the position
  int count;
  int lino;
};

// One text and all that is checked after its conversion. The members are filled by position, so a
// new one belongs at the end with a default, as promotions has.
struct ReaderCase {
  const char* name;
  // A std::string and not a char pointer, because NulEndsTheLine needs a zero byte in the middle
  // of its text.
  std::string text;
  std::vector<Entry> entries;
  size_t records;                     // positions in the image
  std::vector<std::string> logged;    // log texts, in this order
  std::vector<std::string> unlogged;  // texts the log must not hold
  int promotions = 0;
};
// GoogleTest finds this by argument type and prints the case name on a failure, instead of the raw
// bytes of the struct.
void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.name; }

class Reader : public BookTest, public ::testing::WithParamInterface<ReaderCase> {};

// Converts the text once, then checks the image from the outside in (header, number of records,
// single positions) and the log last. The keys come from replayed moves, so a wrong key in the
// image shows as a missing record.
TEST_P(Reader, GivesTheEntriesAndLogLines) {
  const ReaderCase& c = GetParam();
  // A global that outlives the case, zeroed so that the last check counts the promotions of this
  // text alone.
  book_promotions = 0;
  std::string log = convert(c.text);
  Image img = image();
  ASSERT_TRUE(img.ok);
  EXPECT_EQ(img.records.size(), c.records);
  // The two counts of the header must add up to the records really present, which parse_image
  // reads up to the end of the file without using the header.
  EXPECT_EQ(size_t(img.lite + img.dark), c.records);
  for (const Entry& e : c.entries) {
    const ImageRecord* r = img.find(key_after(e.moves));
    // Must stop the test, since r is dereferenced in the next checks.
    ASSERT_NE(r, nullptr) << e.moves;
    EXPECT_EQ(r->count, e.count) << e.moves;
    EXPECT_EQ(int(r->lino), e.lino) << e.moves;
  }
  // Each search starts behind the previous hit, so the texts must appear in the order listed, and
  // a text listed twice must be logged twice.
  size_t at = 0;
  for (const std::string& t : c.logged) {
    size_t found = log.find(t, at);
    ASSERT_NE(found, std::string::npos) << "missing \"" << t << "\" in\n" << log;
    at = found + t.size();
  }
  // Searched from the start of the log each time, unlike the ordered texts above.
  for (const std::string& t : c.unlogged) EXPECT_EQ(log.find(t), std::string::npos) << t << " in\n" << log;
  EXPECT_EQ(book_promotions, c.promotions);
}

// Coordinate form of the line in LastLineWithoutLineEnd. The Entry there keeps only the c_str()
// pointer, so the string has to live at namespace scope as long as the cases do.
const std::string ITALIAN = "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1";

INSTANTIATE_TEST_SUITE_P(
    Cases, Reader,
    ::testing::Values(
        // Sides alternate, the second reading counts.
        ReaderCase{"TwiceCounts",
                   "e2e4 e7e5 g1f3\ne2e4 e7e5 g1f3\n",
                   {{"e2e4", 2, 1}, {"e2e4 e7e5", 2, 1}, {"e2e4 e7e5 g1f3", 2, 1}},
                   3,
                   {},
                   {"ERROR", "Error"}},
        ReaderCase{
            "LettersAndCastlingBySide",
            "e2-e4! e7-e5 Sg1-f3 Sb8-c6 Lf1-c4 Lf8-c5 0-0 Sg8-f6 d2-d3 0-0\n",
            {{"e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1", 1, 1}, {"e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 e1g1 g8f6 d2d3 e8g8", 1, 1}},
            10,
            {},
            {"ERROR", "Error", "unzulaessig"}},
        ReaderCase{"LongCastlingAndCapture",
                   "d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 d1d2 d8d7 o-o-o o-o-o c3xd5\n",
                   {{"d2d4 d7d5 b1c3 b8c6 c1f4 c8f5 d1d2 d8d7 e1c1 e8c8 c3d5", 1, 1}},
                   11,
                   {},
                   {"ERROR", "Error"}},
        // An error ends only its own token.
        ReaderCase{"OneSquareToken",
                   "e4 e2e4 e7e5\n",
                   {{"e2e4", 1, 1}, {"e2e4 e7e5", 1, 1}},
                   2,
                   {"Error: ungueltiges von-Feld ?? !\n", "lincount= 1, moveno= 0\n", "Line= e4 e2e4 e7e5\n"},
                   {}},
        ReaderCase{"MissingTarget", "e2e d2d4\n", {{"d2d4", 1, 1}}, 1, {"ungueltiges nach-Feld e? !\n"}, {}},
        ReaderCase{"SemicolonInsideAToken", "e2e4;x\n", {}, 0, {}, {}},
        ReaderCase{"SemicolonAfterABlank", "e2e4 ;x\n", {{"e2e4", 1, 1}}, 1, {}, {"ERROR"}},
        ReaderCase{"ExclamationAfterABlank", "e2e4 !x y\n", {{"e2e4", 1, 1}}, 1, {}, {"ERROR"}},
        ReaderCase{"ExclamationInsideAToken", "e2e4! e7e5\n", {{"e2e4 e7e5", 1, 1}}, 2, {}, {"ERROR"}},
        ReaderCase{"UnknownCharacter",
                   "e2e4 e7e5* g1f3\n",
                   {{"e2e4 e7e5 g1f3", 1, 1}},
                   3,
                   {"ERROR: char *\n", "Lincount= 1\nLine: e2e4 e7e5* g1f3\n"},
                   {}},
        // A lone '-' or '\' continues the book line; lines are counted all the same.
        ReaderCase{"Continuation",
                   "e2e4 -\ne7e5 \\\ng1f3\nd2d4\n",
                   {{"e2e4", 1, 1}, {"e2e4 e7e5", 1, 2}, {"e2e4 e7e5 g1f3", 1, 3}, {"d2d4", 1, 4}},
                   4,
                   {},
                   {"ERROR", "unzulaessig"}},
        ReaderCase{"ContinuationIntoAComment",
                   "e2e4 -\n; note\nd2d4\n",
                   {{"e2e4", 1, 1}, {"d2d4", 1, 3}},
                   2,
                   {"; note\n"},
                   {"ERROR", "unzulaessig"}},
        ReaderCase{"ContinuationAtTheEnd", "e2e4 -\n", {{"e2e4", 1, 1}}, 1, {}, {}},
        // The last line keeps its last token, also a castling one.
        ReaderCase{"LastLineWithoutLineEnd", "e2e4 e7e5 g1f3 b8c6 f1c4 f8c5 0-0", {{ITALIAN.c_str(), 1, 1}}, 7, {}, {}},
        ReaderCase{"LastTokenWithoutLineEnd", "d2d4\ne2e4", {{"e2e4", 1, 2}}, 2, {}, {}},
        // A move that leaves the own king attacked is no book move.
        ReaderCase{"PinnedPiece",
                   "e2e4 e7e5 d1h5 f7f6 g8f6\n",
                   {{"e2e4 e7e5 d1h5 g8f6", 1, 1}},
                   4,
                   {"Zug unzulaessig: f7f6\n", "Zulaessige Zuege:\n"},
                   {}},
        ReaderCase{"WrongSideToMove", "e7e5 e2e4\n", {{"e2e4", 1, 1}}, 1, {"Zug unzulaessig: e7e5\n"}, {}},
        // The first promotion generated is taken, whatever the letter.
        ReaderCase{"Promotion",
                   "a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6 b7a8S\n",
                   {{"a2a4 b7b5 a4b5 a7a6 b5a6 c8b7 a6b7 b8c6 b7a8q", 1, 1}},
                   9,
                   {},
                   {"ERROR", "unzulaessig"},
                   1},
        // Bytes from 0x80 on are characters, not line ends.
        ReaderCase{"HighBytes",
                   "e2e4 \xe9 e7e5\n",
                   {{"e2e4", 1, 1}, {"e2e4 e7e5", 1, 1}},
                   2,
                   {"ERROR: char \xe9\n", "Error: ungueltiges von-Feld ?? !\n"},
                   {}},
        // Nothing is read past a line's end.
        ReaderCase{"NulEndsTheLine",
                   std::string("e2e4 e7e5\0 g1f3\nd2d4\n", 21),
                   {{"e2e4 e7e5", 1, 1}, {"d2d4", 1, 2}},
                   3,
                   {},
                   {}},
        ReaderCase{"OverlongLineInPieces",
                   std::string(1030, ' ') + "e2e4\nd2d4\n",
                   {{"e2e4", 1, 2}, {"d2d4", 1, 3}},
                   2,
                   {},
                   {}},
        ReaderCase{"CommentsOnly", "; eins\n!K zwei\n", {}, 0, {"; eins\n!K zwei\n"}, {}}),
    [](const ::testing::TestParamInfo<ReaderCase>& p) { return std::string(p.param.name); });

TEST_F(BookTest, CommentsOnlyGiveAnEmptyImage) {
  convert("; nur Kommentar\n");
  Image img = image();
  // The header alone: three 16-bit and two 32-bit fields, 6 + 8 = 14 bytes, with no record behind
  // it.
  EXPECT_EQ(img.size, 14u);
  // The largest 16-bit signed value, left standing because no position was there to lower it.
  EXPECT_EQ(img.min_mbtot, 32767);
  EXPECT_EQ(img.major, 3);
  EXPECT_EQ(img.minor, 61);
}

// The capture e4d5 ends the first line and gives the smallest total. The second line starts again
// with all pieces on the board and must not raise it.
TEST_F(BookTest, MinMaterialIsTheSmallestOfTheBook) {
  convert("e2e4 d7d5 e4d5\ne2e4\n");
  EXPECT_EQ(image().min_mbtot, 6272 - 64);
}

// The same book with Windows line ends gives the same image.
TEST_F(BookTest, CarriageReturnsAreDropped) {
  // Holds a comment, a continuation and two bad tokens, so that line ends are tested on each of
  // these paths and not just after plain moves.
  const std::string lf = "; Eroeffnung\ne2e4 e7e5 g1f3\nd2d4 -\nd7d5 0-0 x*\n";
  std::string crlf;
  for (char ch : lf) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
  convert(lf);
  // Read before the second conversion, which uses the same file names.
  std::string expected = dir_.read("opening.bin");
  std::string log = convert(crlf);
  // Compares the whole file, so the line numbers in the records must agree too.
  EXPECT_EQ(dir_.read("opening.bin"), expected);
  EXPECT_NE(log.find("; Eroeffnung\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Line: d7d5 0-0 x*\n"), std::string::npos) << log;
  // convert returns only what its own run logged, so this covers the echoed comment and the echoed
  // error lines of the Windows text.
  EXPECT_EQ(log.find('\r'), std::string::npos) << log;
}

struct CountCase {
  int lines;
  // Stops at 254, however often the position is read: 255 is the count of a position marked '?',
  // as the Conflicts cases show, and must not be reached by counting.
  int count;
  size_t progress;  // progress messages shown
};
void PrintTo(const CountCase& c, std::ostream* out) { *out << c.lines << " lines"; }

class Counting : public BookTest, public ::testing::WithParamInterface<CountCase> {};

// Repeats one move on every line, so the number of lines is also the number of readings of a
// single position.
TEST_P(Counting, SaturatesAndShowsProgressFromAHundredLines) {
  std::string text;
  for (int i = 0; i < GetParam().lines; i++) text += "e2e4\n";
  convert(text);
  Image img = image();
  const ImageRecord* r = img.find(key_after("e2e4"));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->count, GetParam().count);
  size_t shown = 0;
  // Adds 1 for each message that contains the word, otherwise 0; other messages do not disturb the
  // count.
  for (const std::string& m : messages_) shown += m.find("gewandelt") != std::string::npos;
  EXPECT_EQ(shown, GetParam().progress);
  // Without progress messages the list may be empty, and front() must not be called on it.
  if (GetParam().progress) {
    EXPECT_EQ(messages_.front(), "ASCII-EroeffnungsBuch zu 0% gewandelt");
  }
}

// 99 and 100 lie on either side of the point where progress begins; 300 goes past the limit of the
// count.
INSTANTIATE_TEST_SUITE_P(Cases, Counting,
                         ::testing::Values(CountCase{300, 254, 100}, CountCase{99, 99, 0}, CountCase{100, 100, 100}),
                         [](const ::testing::TestParamInfo<CountCase>& p) {
                           // Test names may hold only letters, digits and underscores, so the text
                           // of PrintTo with its blank cannot serve here.
                           return std::to_string(p.param.lines) + "Lines";
                         });

// Conflicting '?' marks, with "bec" on and off, and the corrected copy of repair mode.
struct ConflictCase {
  const char* name;
  const char* text;
  bool bec;
  int count;         // of the position after e2e4 e7e5
  const char* copy;  // "repair.bok"
  // In this order; an empty list means that no conflict may be reported at all.
  std::vector<std::string> logged;
};
void PrintTo(const ConflictCase& c, std::ostream* out) { *out << c.name; }

class Conflicts : public BookTest, public ::testing::WithParamInterface<ConflictCase> {};

// Runs each case in repair mode, also those where nothing is to be repaired: the copy must then
// hold the same moves and marks.
TEST_P(Conflicts, FollowTheRulesAndRepair) {
  const ConflictCase& c = GetParam();
  // Replaces the value 1 that SetUp gave it, and must come before the conversion.
  swbec = c.bec;
  std::string log = convert(c.text, true);
  Image img = image();
  const ImageRecord* r = img.find(key_after("e2e4 e7e5"));
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->count, c.count);
  // The whole copy is compared. Runs of blanks between moves shrink to one, while the comment "; a
  // b" keeps both of its blanks.
  EXPECT_EQ(dir_.read("repair.bok"), c.copy);
  size_t at = 0;
  for (const std::string& t : c.logged) {
    size_t found = log.find(t, at);
    ASSERT_NE(found, std::string::npos) << "missing \"" << t << "\" in\n" << log;
    at = found + t.size();
  }
  if (c.logged.empty()) {
    EXPECT_EQ(log.find("was faul"), std::string::npos) << log;
  }
}

// With the check on, a plain entry keeps its count of 1 against a later '?', and a marked one
// drops to 0 when a plain reading follows. With it off, one '?' in either order gives 255. Repair
// blanks the character four places after the start of the token: in "e7e5?" that is the '?', in
// "e7-e5?" it is the 5, so that line is only reported and stays unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, Conflicts,
    ::testing::Values(
        ConflictCase{"PlainThenMarked",
                     "; a  b\ne2e4  e7e5\ne2e4 e7e5?\n",
                     true,
                     1,
                     "; a  b\ne2e4 e7e5\ne2e4 e7e5 \n",
                     {"was faul! Eintrag=1,(Line 2) aber fragwuerdig gesetzt!\n",
                      "Lincount= 3,Index=5\nLine: e2e4 e7e5?\n", "repaired\n"}},
        ConflictCase{
            "MarkedThenPlain",
            "e2e4 e7e5?\ne2e4 e7e5\n",
            true,
            0,
            "e2e4 e7e5?\ne2e4 e7e5\n",
            {"was faul! Eintrag fragwuerdig(Line 1), aber ok gesetzt!\n", "Lincount= 2, Index=5\nLine: e2e4 e7e5\n"}},
        ConflictCase{"BothMarked", "e2e4 e7e5?\ne2e4 e7e5?\n", true, 255, "e2e4 e7e5?\ne2e4 e7e5?\n", {}},
        ConflictCase{"BothPlain", "e2e4 e7e5\ne2e4   e7e5\n", true, 2, "e2e4 e7e5\ne2e4 e7e5\n", {}},
        ConflictCase{"RepairNeedsTheMarkFourOn",
                     "e2e4 e7e5\ne2e4 e7-e5?\n",
                     true,
                     1,
                     "e2e4 e7e5\ne2e4 e7-e5?\n",
                     {"repair expected '?', but got 5?\n"}},
        ConflictCase{"PlainThenMarkedNoCheck", "e2e4 e7e5\ne2e4 e7e5?\n", false, 255, "e2e4 e7e5\ne2e4 e7e5?\n", {}},
        ConflictCase{"MarkedThenPlainNoCheck", "e2e4 e7e5?\ne2e4 e7e5\n", false, 255, "e2e4 e7e5?\ne2e4 e7e5\n", {}},
        ConflictCase{"BothMarkedNoCheck", "e2e4 e7e5?\ne2e4 e7e5?\n", false, 255, "e2e4 e7e5?\ne2e4 e7e5?\n", {}},
        ConflictCase{"BothPlainNoCheck", "e2e4 e7e5\ne2e4 e7e5\n", false, 2, "e2e4 e7e5\ne2e4 e7e5\n", {}}),
    [](const ::testing::TestParamInfo<ConflictCase>& p) { return std::string(p.param.name); });

// Reading a book in the middle of a game leaves the game position, the search board and the
// position history as they were.
TEST_F(BookTest, ReadingKeepsTheGameAndTheSearchBoard) {
  play_game("e2e4 c7c5 g1f3 d7d6");
  BOARD before = board;
  PIECE squares[64];
  std::memcpy(squares, mailbox, sizeof squares);
  uint64_t key = node_key();
  int ply = jntk, side = jntm, next = jntw;
  LOCATION history[8];
  std::memcpy(history, locations, sizeof history);
  // Odd values that a reset or a fresh count would hardly produce, so a reader that touches these
  // globals is noticed.
  last_game_move = 0x12345678;
  nodes = 4711;
  current_move_record[0] = 99;
  // The lone "e5" sends the reader through its error path as well, which must leave the game alone
  // just like the legal moves.
  convert("d2d4 d7d5 c2c4\ne2e4 e5\n");
  EXPECT_EQ(std::memcmp(&board, &before, sizeof board), 0);
  EXPECT_EQ(std::memcmp(mailbox, squares, sizeof squares), 0);
  EXPECT_EQ(node_key(), key);
  EXPECT_EQ(jntk, ply);
  EXPECT_EQ(jntm, side);
  EXPECT_EQ(jntw, next);
  EXPECT_EQ(std::memcmp(locations, history, sizeof history), 0);
  EXPECT_EQ(last_game_move, 0x12345678u);
  EXPECT_EQ(nodes, 4711);
  EXPECT_EQ(current_move_record[0], 99);
}

}  // namespace
