// The move files of the autoplay: what a read takes, keeps or drops, what a write puts there,
// and the match set up by autofile.
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "autoplay.h"
#include "book_tools_support.h"
#include "clock/time_control.h"
#include "input/line_input.h"
#include "search/search_limits.h"
#include "shared/edition_hooks.h"
#include "shared/game_state.h"
#include "system/input_thread.h"

namespace {

// One content of the opponent's file and what a read must make of it. A result of 0 covers two
// outcomes, told apart by kept: the file stays to be read again, or it is removed as unusable.
// taken counts only when result is 1.
struct ReadCase {
  const char* name;
  std::string content;
  int result;
  bool kept;            // the file is still there afterwards
  const char* taken;    // keybuffer after a taken line
};
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// A short text without a line end stays, since the rest may still come, but 100 characters without
// one are dropped. Promotion letters are the German ones, so "e7e8S" is a move and "e7e8N" is not.
// NulByte passes its length because a string made from the bare literal would stop at the NUL and
// repeat the MoveWithoutLineEnd case.
const ReadCase READS[] = {
    {"Empty", "", 0, true, ""},
    {"MoveWithoutLineEnd", "e2e4", 0, true, ""},
    {"Move", "e2e4\n", 1, false, "e2e4"},
    {"MoveWithCarriageReturn", "e2e4\r\n", 1, false, "e2e4"},
    {"KnightPromotion", "e7e8S\n", 1, false, "e7e8S"},
    {"Go", "G\n", 1, false, "G"},
    {"Resign", "resign\n", 1, false, "resign"},
    {"SystemCommand", "sys ls\n", 0, false, ""},
    {"MoveAndMore", "e2e4 e7e5\n", 0, false, ""},
    {"EnglishPromotionLetter", "e7e8N\n", 0, false, ""},
    {"NulByte", std::string("e2e4\0\n", 6), 0, false, ""},
    {"LongLine", std::string(100, 'e') + "\n", 0, false, ""},
    {"LongLineWithoutEnd", std::string(100, 'e'), 0, false, ""},
    {"ShortGarbageWithoutEnd", "e2e", 0, true, ""},
};

class MoveFileRead : public BookToolsTest, public ::testing::WithParamInterface<ReadCase> {};

// autoopenmove must report the file before autogetmove reads it. keybuffer is emptied first so
// that a line left by an earlier test cannot pass for the one taken. Whatever the outcome,
// autoplay.opp must be null again at the end.
TEST_P(MoveFileRead, TakesOnlyWholeMovesGoAndResign) {
  const ReadCase& c = GetParam();
  std::snprintf(autoplay.oppfile, sizeof autoplay.oppfile, "%s", (dir_.path / "weiss.zug").c_str());
  dir_.write("weiss.zug", c.content);
  keybuffer[0] = 0;
  ASSERT_EQ(autoopenmove(), 1);
  EXPECT_EQ(autogetmove(), c.result);
  EXPECT_EQ(dir_.has("weiss.zug"), c.kept);
  if (c.result == 1) {
    EXPECT_STREQ(keybuffer, c.taken);
  }
  // A line thrown away has to leave a trace in the log; for a file that is merely kept nothing is
  // checked there.
  if (c.result == 0 && !c.kept) {
    EXPECT_NE(log_text().find("verworfen"), std::string::npos) << log_text();
  }
  EXPECT_EQ(autoplay.opp, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Lines, MoveFileRead, ::testing::ValuesIn(READS),
                         [](const auto& p) { return std::string(p.param.name); });

// autogetmove must also cope with being called after autoopenmove has found nothing.
TEST_F(BookToolsTest, NoFileIsNoLine) {
  std::snprintf(autoplay.oppfile, sizeof autoplay.oppfile, "%s", (dir_.path / "weiss.zug").c_str());
  EXPECT_EQ(autoopenmove(), 0);
  EXPECT_EQ(autogetmove(), 0);
}

struct WriteCase {
  const char* name;
  MOVE move;
  const char* line;
};
void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }

// Target square from bit 24, origin from bit 16, flags below. Squares count from a1 = 0 along the
// ranks, so e2 is 8 + 4 = 12, e4 is 3 * 8 + 4 = 28, and move_word(12, 28) is 0x1C0C0000.
constexpr MOVE move_word(int from, int to, MOVE flags = 0) { return (MOVE(to) << 24) | (MOVE(from) << 16) | flags; }

// The promotion piece is a number from bit 4 up: 0 to 3 give D, T, S and L. Castling is written as
// the king's two squares, and a capture leaves no mark in the line.
const WriteCase WRITES[] = {
    {"Pawn", move_word(12, 28), "e2e4\n"},
    {"Castling", CASTLE_WK, "e1g1\n"},
    {"Queen", move_word(52, 60, MV_PROMO | (0 << 4)), "e7e8D\n"},
    {"Rook", move_word(52, 60, MV_PROMO | (1 << 4)), "e7e8T\n"},
    {"Knight", move_word(52, 60, MV_PROMO | (2 << 4)), "e7e8S\n"},
    {"Bishop", move_word(11, 2, MV_PROMO | MV_CAPTURE | (3 << 4)), "d2c1L\n"},
};

class MoveFileWrite : public BookToolsTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(MoveFileWrite, HoldsTheSquaresAndThePromotionPiece) {
  std::snprintf(autoplay.ownfile, sizeof autoplay.ownfile, "%s", (dir_.path / "schwarz.zug").c_str());
  autowritemove(GetParam().move);
  EXPECT_EQ(dir_.read("schwarz.zug"), GetParam().line);
  EXPECT_FALSE(dir_.has("schwarz.zug.tmp"));
}

INSTANTIATE_TEST_SUITE_P(Moves, MoveFileWrite, ::testing::ValuesIn(WRITES),
                         [](const auto& p) { return std::string(p.param.name); });

// A move file that cannot be written is tried again and again, with one log line for the first
// failure (and then one every ten seconds), until it can.
TEST_F(BookToolsTest, MoveFileWrittenOnceItsDirectoryExists) {
  // The missing directory makes the first attempts fail. autowritemove returns only after it has
  // written, so it needs its own thread while this one creates the directory. The 350 ms leave
  // time for a failure but stay far below the ten seconds after which a second log line would be
  // due. The join comes before the file and log are read.
  std::filesystem::path later = dir_.path / "later";
  std::snprintf(autoplay.ownfile, sizeof autoplay.ownfile, "%s", (later / "weiss.zug").c_str());
  std::thread writer([] { autowritemove((MOVE(28) << 24) | (MOVE(12) << 16)); });
  std::this_thread::sleep_for(std::chrono::milliseconds(350));
  std::filesystem::create_directory(later);
  writer.join();
  EXPECT_EQ(dir_.read("later/weiss.zug"), "e2e4\n");
  std::string log = log_text();
  size_t first = log.find("klappt nicht");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(log.find("klappt nicht", first + 1), std::string::npos) << log;
}

// An engine over its time resigns in place of its move: the opponent reads "resign" and this
// game ends as lost, so that both programs go on with the same game.
TEST_F(BookToolsTest, TimeOverstepResignsInPlaceOfTheMove) {
  // The overstep is signalled before the move is handed over, and after_engine_move must then
  // write "resign" although it is given e2e4.
  install_autoplay_hooks();
  autoplay.on = 1;
  std::snprintf(autoplay.ownfile, sizeof autoplay.ownfile, "%s", (dir_.path / "weiss.zug").c_str());
  Partieende = GAME_RUNNING;
  edition_hooks.time_overstep();
  edition_hooks.after_engine_move((MOVE(28) << 24) | (MOVE(12) << 16));
  EXPECT_EQ(dir_.read("weiss.zug"), "resign\n");
  EXPECT_EQ(Partieende, ENGINE_RESIGNS);
  EXPECT_TRUE(edition_hooks.leave_decided_game());
  // BookToolsTest::TearDown resets the hooks and autoplay but not this global, so the test puts it
  // back itself.
  Partieende = GAME_RUNNING;
}

// The three clock settings and the wait expected from them: 60 seconds plus abstim without time
// control, as in 60 + 120 = 180, or plus max with it, as in 60 + 300 = 360.
struct WaitCase {
  const char* name;
  int abstim, time_control, max;
  long long seconds;
};
void PrintTo(const WaitCase& c, std::ostream* os) { *os << c.name; }

class WaitForOpponent : public BookToolsTest, public ::testing::WithParamInterface<WaitCase> {};

// The limits are globals that other code reads, so they are saved and restored. EXPECT_EQ does not
// leave the function on failure, so the restore runs in either case.
TEST_P(WaitForOpponent, IsAMinuteAndTheLongestMove) {
  const WaitCase& c = GetParam();
  int saved[3] = {abstimlimit, time_control_on, max_time};
  abstimlimit = c.abstim, time_control_on = c.time_control, max_time = c.max;
  EXPECT_EQ(autoplay_wait_seconds(), c.seconds);
  abstimlimit = saved[0], time_control_on = saved[1], max_time = saved[2];
}

INSTANTIATE_TEST_SUITE_P(Levels, WaitForOpponent,
                         ::testing::Values(WaitCase{"NoClock", 0, 0, 0, 60}, WaitCase{"TwoMinutesAMove", 120, 0, 0, 180},
                                           WaitCase{"FiveMinutesAGame", 0, 1, 300, 360},
                                           WaitCase{"Unlimited", 1073741823, 0, 0, 1073741883LL}),
                         [](const auto& p) { return std::string(p.param.name); });

// The number given to autowritefile becomes a three-digit extension, 1 giving ".001". The first
// name points into a directory that does not exist; the second is relative and so lands in the
// scratch directory. The rfind from position 0 tests that the file begins with the tag.
TEST_F(BookToolsTest, GameFileThatCannotBeCreatedIsReported) {
  std::snprintf(autoplay.gamefile, sizeof autoplay.gamefile, "%s", (dir_.path / "nirgends" / "match").c_str());
  autowritefile(1);
  EXPECT_NE(shown().find("FEHLER: konnte Datei "), std::string::npos) << shown();
  EXPECT_NE(log_text().find("match.001 nicht oeffnen!"), std::string::npos) << log_text();
  std::snprintf(autoplay.gamefile, sizeof autoplay.gamefile, "match");
  autowritefile(2);
  EXPECT_EQ(dir_.read("match.002").rfind("[Event ", 0), 0u);
}

// The key-line editor, which the console's ponder search polls, takes the opponent's line once
// it is complete, and "resign" when none came in time.
TEST_F(BookToolsTest, KeyLineEditorTakesTheOpponentsLine) {
  install_autoplay_hooks();
  autoplay.on = 1;
  std::snprintf(autoplay.oppfile, sizeof autoplay.oppfile, "%s", (dir_.path / "weiss.zug").c_str());
  keyline_done = 0;
  EXPECT_EQ(edit_keyline(), 0);
  // The same move without its line end must be neither taken nor removed; only the line end makes
  // it complete.
  dir_.write("weiss.zug", "g1f3");
  EXPECT_EQ(edit_keyline(), 0);
  dir_.write("weiss.zug", "g1f3\n");
  EXPECT_EQ(edit_keyline(), 1);
  EXPECT_EQ(keyline_done, 1);
  EXPECT_STREQ(keybuffer, "g1f3");
  EXPECT_FALSE(dir_.has("weiss.zug"));
  keyline_done = 0;
  // Puts the start of the wait one second beyond the limit, so the timeout is due at once. The
  // move file is gone by now, so "resign" can only come from the timeout.
  autoplay.wait_start = long(std::time(nullptr)) - autoplay_wait_seconds() - 1;
  EXPECT_EQ(edit_keyline(), 1);
  EXPECT_STREQ(keybuffer, "resign");
  keybuffer[0] = 0;
  keyline_done = 0;
}

// The answers are the number of games, the directory, the colour question and the game file name.
// With "j" the engine has White and writes weiss.zug; with "n", as in the next test, the two names
// change places.
TEST_F(BookToolsTest, AutofileNamesTheFilesByTheFirstGamesColour) {
  answer("3\n" + dir_.path.string() + "\nj\nmatch\n");
  autofile();
  EXPECT_EQ(autoplay.on, 1);
  EXPECT_EQ(autoplay.games, 3);
  EXPECT_EQ(std::string(autoplay.ownfile), dir_.path.string() + "/weiss.zug");
  EXPECT_EQ(std::string(autoplay.oppfile), dir_.path.string() + "/schwarz.zug");
  EXPECT_EQ(dir_.read("schwarz.zug"), "G\n");  // White reads its own "G" first
  EXPECT_NE(log_text().find("Autoplay by File: colcmp= LITE, ownfile= "), std::string::npos) << log_text();
}

TEST_F(BookToolsTest, AutofileTildeTakesHome) {
  const char* old = std::getenv("HOME");
  // Copied because a later setenv may invalidate the pointer from getenv; after that, old serves
  // only to tell whether HOME was set.
  std::string saved = old ? old : "";
  setenv("HOME", dir_.path.c_str(), 1);
  answer("2\n~\nn\nmatch\n");
  autofile();
  EXPECT_EQ(std::string(autoplay.ownfile), dir_.path.string() + "/schwarz.zug");
  EXPECT_FALSE(dir_.has("weiss.zug"));  // Black writes no "G"
  // The typed "~/x" is short, and only its expansion to 92 characters is too long, so this reaches
  // the check made after the tilde is replaced. autoplay is cleared so that the first run cannot
  // leave on set.
  setenv("HOME", std::string(90, 'h').c_str(), 1);
  autoplay = AUTOPLAY_STATE{};
  answer("2\n~/x\nn\nmatch\n");
  autofile();
  EXPECT_EQ(autoplay.on, 0);
  EXPECT_NE(shown().find("Pfad zu Autofiles zu lang!"), std::string::npos) << shown();
  // An unset HOME is removed again, since setting it to an empty string would not be the same
  // state.
  if (old) setenv("HOME", saved.c_str(), 1);
  else unsetenv("HOME");
}

// Here the typed answer itself is too long, at 81 characters, and is turned down with a different
// message from that of an expanded path.
TEST_F(BookToolsTest, AutofileRefusesALongDirectory) {
  answer("2\n" + std::string(81, 'd') + "\n");
  autofile();
  EXPECT_EQ(autoplay.on, 0);
  EXPECT_NE(shown().find("Antwort zu lang"), std::string::npos) << shown();
}

}  // namespace
