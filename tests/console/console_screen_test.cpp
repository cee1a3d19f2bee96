// The console screen on a pseudo-terminal: what the keys lead to, cell by cell, and the keys
// that stop, abort or leave alone a running search.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "console_session.h"

namespace {

// Runs the real program on a pseudo-terminal and judges it by the decoded screen, the key mode and
// the main log. The table-driven tests take a list of typed lines or keys with the cells or log
// text they must lead to; two single tests cover the viewer and the keys typed while pondering.
// The program runs on its own beside the test, so a test waits for a prompt, a cell or a change of
// key mode before it types on or reads a result.
struct Cell {
  int column, row;
  std::string text;
  int reverse = -1;  // 1 or 0: the first cell must (not) be in reverse video; -1 unchecked
};

struct Step {
  std::string line;  // typed, then Return
  std::string next;  // what the program writes next
};

// The cells must not be empty, because the test waits for the last of them. Put the cell the
// program paints last at the end of the list.
struct ScreenCase {
  const char* name;
  const char* lang;
  std::vector<Step> steps;
  std::vector<Cell> cells;
  const char* log_text = "";  // the main log holds it
};
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

class Screen : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(Screen, ShowsTheCells) {
  const ScreenCase& c = GetParam();
  TempDir dir;
  auto s = start_console(dir, {std::string("LANG=") + c.lang});
  // A failed step ends the case, since every later line would be typed at the wrong prompt.
  for (const Step& step : c.steps) ASSERT_TRUE(answer(*s, step.line, step.next));
  const Cell& last = c.cells.back();
  // The result is dropped on purpose: after a timeout the loop below reports the wrong cell
  // together with a dump.
  s->wait_text(last.column, last.row, last.text, WAIT_MS);
  ScreenModel screen = s->screen();
  for (const Cell& cell : c.cells) {
    // The size counts bytes while text() takes a number of cells. The row of UTF-8 figures has 21
    // cells but 37 bytes, so too many cells are fetched and substr cuts the text back to the bytes
    // compared.
    EXPECT_EQ(screen.text(cell.column, cell.row, int(cell.text.size())).substr(0, cell.text.size()), cell.text)
        << "at (" << cell.column << "," << cell.row << ")\n" << screen.dump();
    if (cell.reverse >= 0) {
      EXPECT_EQ(screen.reverse(cell.column, cell.row), cell.reverse == 1) << cell.column << "," << cell.row;
    }
  }
  EXPECT_TRUE(screen.unknown().empty()) << screen.unknown().front();
  EXPECT_EQ(screen.shift_codes(), 0);
  EXPECT_NE(main_log(dir).find(c.log_text), std::string::npos);
}

const std::string move_prompt = "Dein 1. Zug: ";

// Squares are two columns wide from column 3, and rank 8 is on row 3, rank 1 on row 10. Light
// squares are in reverse video: a8 at (3,3) is, b8 at (5,3) is not. Flipped, (3,3) is h1, again a
// light square. In PatchedMoveNumber the entered 21 gives an offset of 20, so move 1 is prompted
// as 21. SearchLines ends with the prompt, which is written after the search, so the lines above
// it are complete by then.
INSTANTIATE_TEST_SUITE_P(
    Cases, Screen,
    ::testing::Values(
        ScreenCase{"StartPosition", "C", {},
                   {{1, 1, "386-MIRKOLUCI Version 3.61 auf ptynode PtyCPU unter "},
                    {0, 2, "   a b c d e f g h "},
                    {0, 3, " 8 t s l d k l s t  8"},
                    {3, 3, "t", 1}, {4, 3, " ", 1}, {5, 3, "s", 0}, {3, 10, "T", 0}, {5, 10, "S", 1},
                    {0, 10, " 1 T S L D K L S T  1"},
                    {0, 11, "   a b c d e f g h "},
                    {50, 8, "Mensch    Computer"},
                    {5, ROW_PROMPT, move_prompt}}},
        ScreenCase{"Flipped", "C", {{"flip", move_prompt}},
                   {{0, 2, "   h g f e d c b a "},
                    {0, 3, " 1 T S L K D L S T  1"},
                    {3, 3, "T", 1}, {5, 3, "S", 0},
                    {0, 10, " 8 t s l k d l s t  8"}}},
        ScreenCase{"PatchedMoveNumber", "C",
                   {{"patch", "fertig(0):"}, {"3", "Zugzaehler(0): "}, {"21", "fertig(0):"}, {"0", "Dein 21. Zug: "}},
                   {{5, ROW_PROMPT, "Dein 21. Zug: "}},
                   "PATCH: Zugnr_Offset := 20"},
        ScreenCase{"SearchLines", "C",
                   {{"s", move_prompt}, {"max_it", "Gib Wert:"}, {"3", move_prompt}, {"go", "Mein Zug"}},
                   {{40, 5, "Iteration  "}, {40, 6, "Best Move "}, {5, 15, "Mein Zug "}, {1, 17, "PV: "},
                    {5, ROW_PROMPT, move_prompt}}},
        ScreenCase{"FiguresOnUtf8", "C.UTF-8", {{"grafik", move_prompt}},
                   {{0, 3, " 8 \u265c \u265e \u265d \u265b \u265a \u265d \u265e \u265c  8"},
                    {0, 10, " 1 \u2656 \u2658 \u2657 \u2655 \u2654 \u2657 \u2658 \u2656  1"},
                    {3, 3, "\u265c", 1},
                    {5, ROW_MESSAGE, "vt_spezial ein"}}},
        ScreenCase{"LettersWithoutUtf8", "C", {{"grafik", move_prompt}},
                   {{0, 3, " 8 t s l d k l s t  8"}, {5, ROW_MESSAGE, "vt_spezial ein"}},
                   "grafik: kein UTF-8-Terminal, Buchstabenbrett"}),
    [](const ::testing::TestParamInfo<ScreenCase>& p) { return std::string(p.param.name); });

// Keys typed while the engine searches without a time limit.
struct KeyCase {
  // Also the last part of the test's name, so it must be unique and hold only letters and digits.
  const char* name;
  // A std::string and not a char pointer, because one case types a NUL byte.
  std::string keys;
  bool goes_on;  // the search must go on after the keys (a blank ends it then)
  bool moves;    // the engine plays a move
};
void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.name; }

class SearchKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SearchKeys, StopAbortOrGoOn) {
  const KeyCase& c = GetParam();
  TempDir dir;
  auto s = start_console(dir);
  ASSERT_TRUE(answer(*s, "level", "gib Level : "));
  ASSERT_TRUE(answer(*s, "15", move_prompt));
  s->type("go\r");
  // Keys typed before the search polls the keyboard would be read as part of a line, so wait for
  // key mode first.
  ASSERT_TRUE(s->wait_key_mode(true, WAIT_MS));
  s->type(c.keys);
  if (c.goes_on) {
    // That nothing happens cannot be waited for; the pause gives a wrong reaction time to show in
    // the log and the key mode.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(main_log(dir).find("Interrupted!"), std::string::npos);
    EXPECT_TRUE(s->wait_key_mode(true, 0));
    // This blank ends the search, so the checks below hold for both kinds of case.
    s->type(" ");
  }
  // Key mode goes off when the search is over; only then is the log read for its outcome.
  ASSERT_TRUE(s->wait_key_mode(false, WAIT_MS)) << s->screen().dump();
  std::string log = main_log(dir);
  EXPECT_NE(log.find("Interrupted!"), std::string::npos);
  EXPECT_EQ(log.find("ComputerZug 1 ist") != std::string::npos, c.moves) << log;
}

// The cursor key sends an escape byte first and must not be taken for the Escape key. The last
// case gives its length, 4, because a plain literal would end at the NUL.
INSTANTIATE_TEST_SUITE_P(Cases, SearchKeys,
                         ::testing::Values(KeyCase{"BlankPlaysTheBestMove", " ", false, true},
                                           KeyCase{"GPlaysTheBestMove", "G", false, true},
                                           KeyCase{"EscapeAbortsWithoutMove", "\x1b", false, false},
                                           KeyCase{"CursorKeyIsIgnored", "\x1b[A", true, true},
                                           KeyCase{"OtherKeysAreIgnored", std::string("x\x01\xe4\0", 4), true, true}),
                         [](const ::testing::TestParamInfo<KeyCase>& p) { return std::string(p.param.name); });

// While the engine ponders, the typed line is edited key by key: DEL takes back a key.
// doku runs the viewer on a cleared screen; when it fails, what it said stays until Return,
// and then the board comes back.
TEST(Doku, AFailingViewerStaysUntilReturn) {
  TempDir dir;
  auto s = start_console(dir, {"PATH=" + viewer_dir(dir, 3) + ":/usr/bin:/bin"});
  ASSERT_TRUE(answer(*s, "doku", "Press Return"));
  ASSERT_TRUE(s->wait_text(0, 0, "viewer says hello", WAIT_MS)) << s->screen().dump();
  EXPECT_EQ(s->screen().row(ROW_MESSAGE).find("Dokumentation nicht verfuegbar"), size_t(5));
  // The script appends its arguments, so exactly one line shows that it ran once, with this one
  // argument.
  EXPECT_EQ(dir.read("viewer_args"), "mirkol\n");
  ASSERT_TRUE(answer(*s, "", move_prompt));
  EXPECT_TRUE(s->wait_text(0, 2, "   a b c d e f g h ", WAIT_MS)) << s->screen().dump();
  EXPECT_EQ(s->screen().row(0).find("viewer says hello"), std::string::npos) << s->screen().dump();
}

TEST(PonderKeys, DeleteTakesBackAKey) {
  TempDir dir;
  auto s = start_console(dir);
  ASSERT_TRUE(answer(*s, "max_it", "Gib Wert:"));
  ASSERT_TRUE(answer(*s, "3", move_prompt));
  ASSERT_TRUE(answer(*s, "pb", move_prompt));
  ASSERT_TRUE(answer(*s, "go", "Mein Zug"));
  // The same prompt was already written before the search, so look only behind the last "Mein
  // Zug".
  ASSERT_TRUE(s->wait_output(move_prompt, WAIT_MS, s->output().rfind("Mein Zug")));
  // DEL removes the 6, which leaves e7e5. The literal is split because the 5 would otherwise be
  // read as part of the hex escape.
  s->type("e7e6\x7f" "5\r");
  ASSERT_TRUE(s->wait_output("Dein 2. Zug: ", WAIT_MS)) << s->screen().dump();
  EXPECT_NE(main_log(dir).find("Gegner's Zug 1 ist e7-e5"), std::string::npos) << main_log(dir);
}

}  // namespace
