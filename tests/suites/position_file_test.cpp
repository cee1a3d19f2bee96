// The position editor's words at the keyboard, positions written and read back as ".pos"
// records, collection records and EPD lines, and where a position is found by its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/game_record.h"
#include "base/move_text.h"
#include "board/board.h"
#include "message_catcher.h"
#include "notation/target_moves.h"
#include "notation_support.h"
#include "positions/position_editor.h"
#include "positions/position_file.h"
#include "positions/position_source.h"
#include "scripted_input.h"
#include "suite_support.h"

namespace {

// Feeds scripted keyboard answers and small files to the position editor, the position writer and
// the lookup by name, then compares the board as EPD text, the files written and the messages
// shown. The round trips set target moves, write the position, replace the board by another one
// and read the position back. Board, target moves, avoid flag and collection name are globals that
// outlive a test, so tests set them before use or reset them at the end. A script must exist
// before the call that reads it, and used_up() afterwards shows that the call asked for every
// answer.
const char KINGS[] = "4k3/8/8/8/8/8/8/4K3 w - -";
// Has four fields and no move counters, the form board_epd() returns, so one constant can serve
// both as set-up and as expected result.
const char START[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// Turns "Td1 x" into "Td1\nx\n", since the editor gets one word per keyboard line.
std::string lines_of(const std::string& words) {
  std::istringstream in(words);
  std::string out;
  for (std::string w; in >> w;) out += w + "\n";
  return out;
}

struct WordCase {
  const char* name;
  const char* fen;
  const char* words;  // blank-separated, one a line
  int result;         // 1 accepted, 0 cancelled
  const char* epd;    // the position afterwards
  // Each text needs to occur only somewhere in the messages; an empty list demands none.
  std::vector<std::string> shown;
};
void PrintTo(const WordCase& c, std::ostream* out) { *out << c.name; }

class EditorWords : public ::testing::TestWithParam<WordCase> {};

TEST_P(EditorWords, AtTheKeyboard) {
  const WordCase& c = GetParam();
  set_game(c.fen);
  MessageCatcher catcher;
  ScriptedInput input(lines_of(c.words));
  // With 0 the editor takes its words at once. With 1, as in the tests further down, the script
  // first answers "j" and names a file.
  EXPECT_EQ(edit_position(0), c.result);
  EXPECT_TRUE(input.used_up());
  EXPECT_EQ(board_epd(), c.epd);
  for (const std::string& s : c.shown) EXPECT_NE(catcher.shown().find(s), std::string::npos) << catcher.shown();
}

// A capital letter places a white man, a small one a black man. The digits after R stand for q, k,
// Q, K in this order: "R0101" gives Kk, and "R1" gives q with the missing digits counted as 0. A
// refused word leaves the board as it was and the next word is read. If "x" is refused, for
// example with nine white pawns, the editor goes on until "q", which returns 0 and restores the
// position from before the call. "C Ke1 ke1 Ka3" works because the black king removes the white
// one, so a new white king is allowed.
INSTANTIATE_TEST_SUITE_P(
    Words, EditorWords,
    ::testing::Values(
        WordCase{"PlaceAndAccept", KINGS, "Td1 x", 1, "4k3/8/8/8/8/8/8/3RK3 w - -", {}},
        WordCase{"ClearEmptyAndPlace", KINGS, "C Ke1 ke8 Td1 Sb1 .d1 -b1 Le2 x", 1, "4k3/8/8/8/8/8/4B3/4K3 w - -", {}},
        WordCase{"BlackPieces", KINGS, "td8 sb8 ld7 dd6 bh7 x", 1, "1n1rk3/3b3p/3q4/8/8/8/8/4K3 w - -", {}},
        WordCase{"PawnOnTheFirstRank", KINGS, "Ba1 x", 1, KINGS, {"falsche Reihe|ungueltiges Feld!"}},
        WordCase{"PawnOnTheLastRank", KINGS, "bh8 x", 1, KINGS, {"falsche Reihe|ungueltiges Feld!"}},
        WordCase{"BeyondTheEighthRank", KINGS, "Td9 x", 1, KINGS, {"falsche Reihe|ungueltiges Feld!"}},
        WordCase{"BadFile", KINGS, "Ti4 x", 1, KINGS, {"falsche Linie Ti4|ungueltiges Feld!"}},
        WordCase{"ShortWord", KINGS, "T x", 1, KINGS, {"falsche Linie T  |ungueltiges Feld!"}},
        WordCase{"BlackKingTakesTheWhiteKingsSquare", KINGS, "C Ke1 ke1 Ka3 x", 1, "8/8/8/8/8/K7/8/4k3 w - -", {}},
        WordCase{"SecondKingRefused", KINGS, "Kd1 x", 1, KINGS, {"schon so ein Koenig da!"}},
        WordCase{"RightsDerivedWhenNoneIsSet", START, "x", 1, START, {}},
        WordCase{"RightsDigits", START, "R0101 x", 1, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Kk -", {}},
        WordCase{"ShortRightsWord", START, "R1 x", 1, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w q -", {}},
        WordCase{"RightsWords", START, "R1111 wkz sktz x", 1, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w q -", {}},
        WordCase{"MoreRightsWords", START, "R1111 wdtz sdtz x", 1, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w Kk -", {}},
        WordCase{"BlackToMove", KINGS, "ZS x", 1, "4k3/8/8/8/8/8/8/4K3 b - -", {}},
        WordCase{"WhiteToMove", "4k3/8/8/8/8/8/8/4K3 b - -", "ZW x", 1, KINGS, {}},
        WordCase{"UnknownWord", KINGS, "Y | x", 1, KINGS, {"diese Figur kenne ich nicht! <Y> 89"}},
        WordCase{"Help", KINGS, "? x", 1, KINGS, {".-(clearsq) C(learBoard) F(ile)"}},
        WordCase{"Cancel", KINGS, "Td1 C q", 0, KINGS, {}},
        WordCase{"BothKingsNeeded", KINGS, "C x q", 0, KINGS, {"ich brauche beide Koenige!"}},
        WordCase{"SideNotToMoveInCheck", KINGS, "Te7 x q", 0, KINGS, {"Koenig steht im Schach!"}},
        WordCase{"TooManyPawns", KINGS, "Ba2 Bb2 Bc2 Bd2 Bf2 Bg2 Bh2 Ba3 Bb3 x q", 0, KINGS, {"zu viele weisse Bauern!"}},
        WordCase{"TooManyMen", KINGS,
                 "dc3 dd3 df3 dg3 dh3 da4 db4 dc4 dd4 de4 df4 dg4 dh4 da5 db5 dc5 dd5 x q", 0, KINGS,
                 {"zu viele schwarze Steine!"}}),
    [](const ::testing::TestParamInfo<WordCase>& p) { return std::string(p.param.name); });

struct RoundTripCase {
  const char* name;
  const char* fen;
  const char* targets;  // coordinates, blank-separated
  int avoid;
  const char* pos_epd;  // read back from a ".pos" record or a collection
  const char* epd_epd;  // read back from an EPD line
};
void PrintTo(const RoundTripCase& c, std::ostream* out) { *out << c.name; }

// SetUp puts the case's position on the board; set_targets() must follow before writing, because
// the writer takes the targets from the globals. The tests differ in the kind of file and share
// read_back() for the comparison.
class RoundTrip : public ::testing::TestWithParam<RoundTripCase> {
 protected:
  void SetUp() override { set_game(GetParam().fen); }
  // Turns the global targets into text, so that they can still be compared after the board has
  // changed.
  std::vector<std::string> target_coords() {
    std::vector<std::string> out;
    for (int i = 0; i < seeked_movcnt; i++) {
      // Room for five characters, as in "b7b8n", and the closing zero.
      char t[6];
      coord_text(target_moves[i], t);
      out.push_back(t);
    }
    return out;
  }
  void set_targets() {
    std::istringstream in(GetParam().targets);
    seeked_movcnt = 0;
    for (std::string w; in >> w;) {
      // The move is looked up in the current position, so the case's board has to be set up
      // already.
      MOVE m = legal_move(w);
      ASSERT_NE(m, 0u) << w;
      target_moves[seeked_movcnt++] = m;
    }
    target_avoid = GetParam().avoid;
  }
  // Reads the position back from a clean start position and compares.
  void read_back(const std::string& answers, const char* epd) {
    // Copied first, because reading the position fills the same globals again.
    std::vector<std::string> written = target_coords();
    int avoid = target_avoid;
    // Apart from AllRights, whose position is START itself, a reading that changed nothing would
    // show up in the comparison.
    set_game(START);
    ScriptedInput input(answers);
    ASSERT_EQ(edit_position(1), 1);
    EXPECT_TRUE(input.used_up());
    EXPECT_EQ(board_epd(), epd);
    EXPECT_EQ(target_coords(), written);
    // Without targets the avoid flag is left out of the comparison.
    if (!written.empty()) {
      EXPECT_EQ(target_avoid, avoid);
    }
  }
};

TEST_P(RoundTrip, AsPosRecord) {
  InTempDir tmp;
  set_targets();
  // Given a file name, write_position() asks nothing, so no script is needed until the reading.
  write_position("one.pos");
  read_back("j\none.pos\nx\n", GetParam().pos_epd);
}

TEST_P(RoundTrip, AsCollectionRecord) {
  InTempDir tmp;
  // The title line "P first" makes this file a collection, so the new record is added behind the
  // old one instead of replacing it.
  tmp.dir().write("coll.pos", "\n!\nP first\n!the first\nKe1 ke8 \nR0000\nZW\n");
  set_targets();
  // The file, the position's name, (the solution without targets), the comment.
  std::string answers = std::string("coll.pos\ncoll7\n") + (seeked_movcnt ? "" : "\n") + "written\n";
  {
    ScriptedInput input(answers);
    // With a null name the writer asks for everything. The solution is asked for only when no
    // targets are set, which is why the answers hold an extra empty line in that case.
    write_position(nullptr);
    EXPECT_TRUE(input.used_up());
  }
  // coll7 is found as the title in coll.pos, the digits cut from its name.
  read_back("j\ncoll7\nx\n", GetParam().pos_epd);
  // The name asked for was "coll7", so this shows that the record was reached through its title
  // and that the collection was remembered.
  EXPECT_STREQ(collection_file, "coll.pos");
  // The text spans the end of the old record and the new title, which proves both the order and
  // the separating empty line.
  EXPECT_NE(tmp.dir().read("coll.pos").find("ZW\n\n!\nP coll7\n"), std::string::npos);
}

TEST_P(RoundTrip, AsEpdLine) {
  InTempDir tmp;
  set_targets();
  std::string answers = std::string("suite.epd\npos.1\n") + (seeked_movcnt ? "" : "\n") + "a \"quoted\" comment\n";
  {
    ScriptedInput input(answers);
    write_position(nullptr);
    EXPECT_TRUE(input.used_up());
  }
  std::string line = tmp.dir().read("suite.epd");
  // Double quotes delimit strings in EPD, so those inside the comment are expected as single
  // quotes.
  EXPECT_NE(line.find("id \"pos.1\"; c0 \"a 'quoted' comment\";\n"), std::string::npos) << line;
  // No "x" follows here: a position from an EPD line is accepted without further words, unlike one
  // from a record.
  read_back("j\nsuite.epd 1\n", GetParam().epd_epd);
}

// AvoidTargets has two moves but one flag, which applies to both. NoRightsAtHome is the row where
// the two expected texts differ.
INSTANTIATE_TEST_SUITE_P(
    Positions, RoundTrip,
    ::testing::Values(
        RoundTripCase{"AllRights", START, "", 0, START, START},
        RoundTripCase{"SomeRights", "r3k2r/8/8/8/8/8/8/R3K2R b Kq -", "", 0, "r3k2r/8/8/8/8/8/8/R3K2R b Kq -",
                      "r3k2r/8/8/8/8/8/8/R3K2R b Kq -"},
        // Without rights they are derived from the men: a record keeps "no rights" only with a
        // king or rook away from its square; an EPD line keeps them as they stand.
        RoundTripCase{"NoRightsAtHome", "r3k2r/8/8/8/8/8/8/R3K2R w - -", "", 0, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -",
                      "r3k2r/8/8/8/8/8/8/R3K2R w - -"},
        RoundTripCase{"NoRightsKingsAway", "r2k3r/8/8/8/8/8/8/R4K1R w - -", "", 0, "r2k3r/8/8/8/8/8/8/R4K1R w - -",
                      "r2k3r/8/8/8/8/8/8/R4K1R w - -"},
        RoundTripCase{"EnPassant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6", "e5d6", 0, "4k3/8/8/3pP3/8/8/8/4K3 w - d6",
                      "4k3/8/8/3pP3/8/8/8/4K3 w - d6"},
        RoundTripCase{"Promotion", "4k3/1P6/8/8/8/8/8/4K3 w - -", "b7b8n", 0, "4k3/1P6/8/8/8/8/8/4K3 w - -",
                      "4k3/1P6/8/8/8/8/8/4K3 w - -"},
        RoundTripCase{"AvoidTargets", "4k3/8/8/8/8/8/4P3/4K3 w - -", "e2e4 e1d1", 1, "4k3/8/8/8/8/8/4P3/4K3 w - -",
                      "4k3/8/8/8/8/8/4P3/4K3 w - -"}),
    [](const ::testing::TestParamInfo<RoundTripCase>& p) { return std::string(p.param.name); });

// The record's lines: targets, comment, the men from a1 to h8, e.p., rights, side to move.
TEST(PositionWriter, RecordLines) {
  InTempDir tmp;
  set_game("4k3/1P6/8/3pP3/8/8/8/R3K3 w Q d6");
  target_moves[0] = legal_move("b7b8q");
  target_moves[1] = legal_move("e5d6");
  seeked_movcnt = 2;
  target_avoid = 1;
  write_position("dump.pos");
  // Every target takes five characters: the promotion ends in the German letter D, the other move
  // in a blank. The avoid flag puts "?" into both lines. "R0010" sets the third digit, White's
  // queen side.
  EXPECT_EQ(tmp.dir().read("dump.pos"),
            "#?b7b8D\n#?e5d6 \n!Letzte Position\nTa1 Ke1 bd5 Be5 Bb7 ke8 \nEPd6\nR0010\nZW\n");
  // Targets left behind would change later tests, as the writer would store them and not ask for a
  // solution.
  seeked_movcnt = 0;
  target_avoid = 0;
}

// A typed solution is written in its five-character form; a move that is not legal is not.
TEST(PositionWriter, TypedSolution) {
  InTempDir tmp;
  set_game("4k3/8/8/8/8/8/4P3/4K3 w - -");
  {
    // The first three answers are file, solution and comment. The second round has an additional
    // "j" after the file name, which allows overwriting, and then the illegal move e2e5.
    ScriptedInput input("new.pos\ne2-e4\nerster\nnew.pos\nj\ne2e5\nzweiter\n");
    write_position(nullptr);
    EXPECT_EQ(tmp.dir().read("new.pos").substr(0, 15), "#e2e4 \n!erster\n");
    write_position(nullptr);  // the file exists without titles: overwritten after "j"
    EXPECT_TRUE(input.used_up());
  }
  // The comment's nine characters are followed directly by the first man, so no target line was
  // written for e2e5.
  EXPECT_EQ(tmp.dir().read("new.pos").substr(0, 10), "!zweiter\nK");
}

// A file that cannot be written is reported, and the editor reads nothing from an empty or a
// binary file.
TEST(PositionFiles, FailuresAreReported) {
  InTempDir tmp;
  set_game(KINGS);
  MessageCatcher catcher;
  write_position("missing/dump.pos");
  EXPECT_NE(catcher.shown().find("kann Datei missing/dump.pos nicht oeffnen!!!"), std::string::npos);
  // Writes to this Linux device fail although it can be opened, which separates a write error from
  // the open error above. Systems without it skip the check.
  if (std::filesystem::exists("/dev/full")) {
    write_position("/dev/full");
    EXPECT_NE(catcher.shown().find("Fehler beim Schreiben von /dev/full"), std::string::npos);
  }
  tmp.dir().write("empty.pos", "");
  // The length is given because the text contains a zero byte, at which a plain C string would end
  // after "Ke1". The eleven bytes are ten characters and the literal's closing zero.
  tmp.dir().write("binary.pos", std::string("Ke1\0\1\2ke8\n", 11));
  // Four rounds: an empty, a binary and a missing file, each declined with "n", then the missing
  // file again, continued with "j" and accepted with "x".
  ScriptedInput input("j\nempty.pos\nn\nj\nbinary.pos\nn\nj\nnone\nn\nj\nnone\nj\nx\n");
  EXPECT_EQ(edit_position(1), 0);
  EXPECT_EQ(edit_position(1), 0);
  EXPECT_EQ(edit_position(1), 0);
  EXPECT_EQ(edit_position(1), 1);  // "trotzdem weiter": the keyboard edits the position
  EXPECT_TRUE(input.used_up());
  EXPECT_NE(catcher.shown().find("empty.pos ist leer|"), std::string::npos) << catcher.shown();
  EXPECT_NE(catcher.shown().find("unbekannter Fehler bei binary.pos|"), std::string::npos);
  EXPECT_NE(catcher.shown().find("can't open none|"), std::string::npos);
  // None of the failed readings may have touched the board.
  EXPECT_EQ(board_epd(), KINGS);
}

// Long lines are read whole; "#", "EP", comments with points and words of any kind in a file.
TEST(PositionFiles, RecordWordsFromAFile) {
  InTempDir tmp;
  set_game(KINGS);
  // If a long line were read in pieces, the rest of this comment would be taken for words.
  std::string long_comment = "!" + std::string(5000, 'c') + "\n";
  tmp.dir().write("r.pos", long_comment + "#e2e4 \n#?d2d4\n#z9\nEP\nEPe3\n- Ke1 Be2 ke8 Y\nR\nZS\n");
  MessageCatcher catcher;
  ScriptedInput input("j\nr.pos\nx\n");
  ASSERT_EQ(edit_position(1), 1);
  EXPECT_TRUE(input.used_up());
  EXPECT_EQ(board_epd(), "4k3/8/8/8/8/8/4P3/4K3 b - -");
  // "#z9" is logged and not counted. "d2d4" counts although d2 is empty in the final position, so
  // a target from a file need not be a legal move there. The single "?" sets the flag for both.
  EXPECT_EQ(seeked_movcnt, 2);
  EXPECT_EQ(target_avoid, 1);
  EXPECT_NE(catcher.shown().find("diese Figur kenne ich nicht! <Y> 89"), std::string::npos);
  // The unknown "Y" stands in the same line as three men that were placed, and "ZS" two lines
  // later still took effect: reading goes on after it.
  EXPECT_NE(catcher.logged().find("LINE:<- Ke1 Be2 ke8 Y>"), std::string::npos);
  EXPECT_NE(catcher.logged().find("Zielzug <z9> nicht erkannt"), std::string::npos);
  seeked_movcnt = target_avoid = 0;
}

struct LookupCase {
  const char* name;
  const char* ask;
  std::map<std::string, std::string> files;
  const char* opened;      // "" when nothing opens
  const char* collection;  // the collection found, "xxx" for none
};
void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.name; }

class PositionLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(PositionLookup, InItsOrder) {
  const LookupCase& c = GetParam();
  InTempDir tmp;
  std::filesystem::create_directory("pos");
  for (const auto& [name, text] : c.files) tmp.dir().write(name, text);
  // The last collection found is searched again by later lookups, so a name left by another test
  // could change the result.
  std::snprintf(collection_file, sizeof collection_file, "xxx");
  // Starts empty, so that a lookup that opens nothing can be compared with "".
  char opened[POS_NAME_SIZE] = "";
  FILE* f = open_position_file(c.ask, opened, sizeof opened);
  EXPECT_EQ(f != nullptr, c.opened[0] != 0);
  if (f) std::fclose(f);
  EXPECT_STREQ(opened, c.opened);
  EXPECT_STREQ(collection_file, c.collection);
}

const std::string TITLE = "P bk12\n!found\n";

// The files in a row show the order: the plain name, with ".pos", then both in "pos/", then the
// titles in collections. A collection's name is the asked name, shortened digit by digit: bk12,
// bk1, bk. It stops at the letters, so b.pos is not searched. For a title, the opened name stays
// "bk12" and collection_file holds the file's name.
INSTANTIATE_TEST_SUITE_P(
    Bk12, PositionLookup,
    ::testing::Values(
        LookupCase{"PlainName", "bk12", {{"bk12", "x"}, {"bk12.pos", "x"}, {"pos/bk12", "x"}}, "bk12", "xxx"},
        LookupCase{"WithPos", "bk12", {{"bk12.pos", "x"}, {"pos/bk12", "x"}}, "bk12.pos", "xxx"},
        LookupCase{"InPosDirectory", "bk12", {{"pos/bk12", "x"}, {"pos/bk12.pos", "x"}}, "pos/bk12", "xxx"},
        LookupCase{"InPosDirectoryWithPos", "bk12", {{"pos/bk12.pos", "x"}, {"bk12.pst", TITLE}}, "pos/bk12.pos", "xxx"},
        LookupCase{"TitleInPst", "bk12", {{"bk12.pst", TITLE}, {"bk1.pos", TITLE}}, "bk12", "bk12.pst"},
        LookupCase{"TitleInTps", "bk12", {{"bk12.tps", TITLE}, {"bk1.pos", TITLE}}, "bk12", "bk12.tps"},
        LookupCase{"TitleInBk1", "bk12", {{"bk1.tps", TITLE}, {"bk.pos", TITLE}}, "bk12", "bk1.tps"},
        LookupCase{"TitleInBk", "bk12", {{"bk.pos", TITLE}}, "bk12", "bk.pos"},
        LookupCase{"NotAfterTheDigits", "bk12", {{"b.pos", TITLE}}, "", "xxx"},
        LookupCase{"OnlyTheWholeTitle", "bk12", {{"bk.pos", "P bk123\n"}}, "", "xxx"},
        LookupCase{"BackslashesAsSlashes", "pos\\bk12", {{"pos/bk12", "x"}}, "pos/bk12", "xxx"}),
    [](const ::testing::TestParamInfo<LookupCase>& p) { return std::string(p.param.name); });

// "bk1" is not found in the title "bk10", also when the last collection is searched again.
TEST(PositionLookup, Bk1IsNotBk10) {
  InTempDir tmp;
  // "bk10" comes first, so a comparison of the beginning only would find the wrong record for
  // "bk1". The other title shows that the name ends at a blank.
  tmp.dir().write("bk.pos", "\n!\nP bk10\n!ten\nKe1 ke8 \n\n!\nP bk1 with words\n!one\nKe1 ke8 \n");
  std::snprintf(collection_file, sizeof collection_file, "xxx");
  char opened[POS_NAME_SIZE], line[POS_LINE_SIZE];
  // The second and third lookups start with bk.pos already remembered, and the third must go back
  // to the first answer.
  for (auto [ask, first] : {std::pair{"bk1", "!one"}, {"bk10", "!ten"}, {"bk1", "!one"}}) {
    FILE* f = open_position_file(ask, opened, sizeof opened);
    ASSERT_NE(f, nullptr) << ask;
    // The file is returned positioned behind the title line, so the next line is the record's
    // comment. Closing it is up to the caller.
    ASSERT_EQ(read_record_line(f, line, sizeof line), 1);
    EXPECT_STREQ(line, first) << ask;
    std::fclose(f);
    EXPECT_STREQ(collection_file, "bk.pos");
  }
}

}  // namespace
