// The console's display slots called one by one, with standard output on a pseudo-terminal of
// this test process: the fields the search and the clocks fill, and the overflows that must
// stay inside their rows.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/display_hooks.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/search_data.h"
#include "clock/time_control.h"
#include "console/display.h"
#include "console/display_eval.h"
#include "engine_test_support.h"
#include "eval/evaluate.h"
#include "screen_model.h"
#include "search/search_driver.h"
#include "search/search_limits.h"
#include "shared/game_state.h"
#include "shared/machine_info.h"
#include "shared/run_mode.h"
#include "system/console.h"
#include "system/input_thread.h"

namespace {

// Calls the slots in display_hooks directly and compares the cells they leave on a modelled
// screen. draw() points standard output at a pseudo-terminal while a slot runs and writes a mark
// behind its output; screen() reads the other end up to that mark and feeds the bytes to a
// ScreenModel. The slots take much of their input from the engine's globals, which the tests set
// by hand before a draw. These globals and the terminal outlive a single test, so SetUp resets
// some of them and TearDown reads what is left.
constexpr MOVE move_of(int from, int to) { return (MOVE(to) << 24) | (MOVE(from) << 16); }
// Squares count from a1 = 0 along the ranks: e2 is 8 * 1 + 4 = 12, e4 is 8 * 3 + 4 = 28.
constexpr int E2 = 12, E4 = 28, A2 = 8, A3 = 16;

class Slots : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    struct winsize size = {};
    size.ws_row = ScreenModel::ROWS;
    size.ws_col = ScreenModel::COLUMNS;
    ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, &size), 0);
    // A read that finds nothing returns at once; the waiting is left to poll and its time limit.
    fcntl(master_, F_SETFL, O_NONBLOCK);
    saved_stdout_ = dup(STDOUT_FILENO);
    setenv("TERM", "xterm", 1);
    // The arrows expected on the best-move row are UTF-8 characters.
    setenv("LC_ALL", "C.UTF-8", 1);
    protocol_mode = uci_mode = 0;
    swquiet = 0;
    // Installed through draw(), so that standard output is already the terminal at that moment.
    draw([] { install_display_hooks(); });
  }
  static void TearDownTestSuite() {
    close(saved_stdout_);
    close(slave_);
    close(master_);
  }
  // Runs the slots with standard output on the terminal (and the test's own output elsewhere).
  // A mark written after each draw, so that reading knows when all of it arrived.
  static constexpr const char* DONE = "\x01\x02done\x02\x01";
  template <class F>
  static void draw(F slots) {
    // Empties the buffer first, or earlier test output would end up on the modelled screen.
    std::fflush(stdout);
    dup2(slave_, STDOUT_FILENO);
    slots();
    // Must come before standard output is switched back, or the slot's buffered text would miss
    // the terminal.
    std::fflush(stdout);
    dup2(saved_stdout_, STDOUT_FILENO);
    // Written past stdio, after the flush, so the mark follows all of the slot's bytes. A draw
    // whose mark failed is not counted, and screen() does not wait for it.
    if (write(slave_, DONE, std::strlen(DONE)) < 0) return;
    draws_++;
  }
  void SetUp() override {
    ASSERT_TRUE(screen_form());
    screen_ = ScreenModel();
    inpb = 0;
    time_control_on = 0;
    move_limit = 40;
    move_start = int(std::time(nullptr));
  }
  // Reads the draws a test never looked at; arrived_ and draws_ are static, and the next test's
  // screen would get them otherwise.
  void TearDown() override { screen(); }
  // What the slots wrote, decoded.
  const ScreenModel& screen() {
    char buf[8192];
    // One mark is due for each counted draw. With two draws pending, the first pass feeds the text
    // before the first mark and removes both, the next does the same for the second. Bytes gather
    // in arrived_, so a mark split over two reads is still found, and marks never reach the model.
    while (draws_ > 0) {
      size_t mark = arrived_.find(DONE);
      if (mark != std::string::npos) {
        screen_.feed(arrived_.substr(0, mark));
        arrived_.erase(0, mark + std::strlen(DONE));
        draws_--;
        continue;
      }
      struct pollfd p = {master_, POLLIN, 0};
      // After five seconds without data the screen is returned as it is, and the test's
      // comparisons show what is missing.
      if (poll(&p, 1, 5000) <= 0) break;
      ssize_t n = read(master_, buf, sizeof buf);
      if (n > 0) arrived_.append(buf, size_t(n));
    }
    return screen_;
  }
  std::string at(int column, int row, int n) { return screen().text(column, row, n); }

  static int master_, slave_, saved_stdout_, draws_;
  static std::string arrived_;
  ScreenModel screen_;
};
int Slots::master_ = -1, Slots::slave_ = -1, Slots::saved_stdout_ = -1, Slots::draws_ = 0;
std::string Slots::arrived_;

TEST_F(Slots, PrincipalVariationShowsThirtyOfThirtyFiveMoves) {
  MOVE pv[35];
  // Ten moves of seven columns fill a row from column 5, so move k is at column 5 + 7 * (k % 10)
  // on row 17 + k / 10. The last one shown, k = 29, is at column 68 on row 19; as an odd one it is
  // a3-a2.
  for (int k = 0; k < 35; k++) pv[k] = k % 2 ? move_of(A3, A2) : move_of(A2, A3);
  draw([&] { display_hooks.show_pv(pv, 35); });
  EXPECT_EQ(at(1, 17, 14), "PV: a2-a3  a3-");
  EXPECT_EQ(at(1, 18, 11), "    a2-a3  ");
  EXPECT_EQ(at(5 + 9 * 7, 19, 7), "a3-a2  ");
  EXPECT_EQ(at(5 + 10 * 7, 19, 5), "     ");
  EXPECT_EQ(screen().row(20), std::string(80, ' '));
}

TEST_F(Slots, BestMoveLineCutsAnHourToSevenCharacters) {
  movelist[1] = move_of(E2, E4);
  // An index into movelist; 0 means that there is no best move yet, which the last draw shows as
  // dashes.
  bstmv[0] = 1;
  alpha[0] = -100;
  beta[0] = 100;
  bestv[0] = 64;
  // An hour ago gives 01:00:00, of which the field of seven characters, bracket included, keeps
  // "(01:00:".
  move_start = int(std::time(nullptr)) - 3600;
  draw([&] { display_hooks.show_best_move(); });
  EXPECT_EQ(at(40, 6, 38), std::string("Best Move e2-e4    (01:00:  ") + valstr(64) + "    ");
  // A value at alpha puts a down arrow in column 67, one at beta an up arrow. 64 lies between the
  // bounds and leaves a blank there.
  bestv[0] = -100;
  draw([&] { display_hooks.show_best_move(); });
  EXPECT_EQ(at(67, 6, 1), "\u2193");
  bestv[0] = 100;
  draw([&] { display_hooks.show_best_move(); });
  EXPECT_EQ(at(67, 6, 1), "\u2191");
  bstmv[0] = 0;
  draw([&] { display_hooks.show_best_move(); });
  EXPECT_EQ(at(40, 6, 26), "Best Move -----    -----  ");
}

TEST_F(Slots, BookMovesStopAt24AndTheirThirdRowIsCleared) {
  MOVE moves[25];
  // Moves take five columns, eight to a row, so rows 3 to 5 hold 24. The 25th would start at
  // column 40 of row 6.
  for (int k = 0; k < 25; k++) moves[k] = move_of(E2, E4);
  draw([&] { display_hooks.show_book_moves(moves, 25); });
  EXPECT_EQ(at(40, 3, 40), "e2e4 e2e4 e2e4 e2e4 e2e4 e2e4 e2e4 e2e4 ");
  EXPECT_EQ(at(40, 5, 40), "e2e4 e2e4 e2e4 e2e4 e2e4 e2e4 e2e4 e2e4 ");
  EXPECT_EQ(at(40, 6, 5), std::string(5, ' '));  // no 25th on the best move's row
  draw([&] { display_hooks.show_book_moves(nullptr, 0); });
  for (int row = 3; row <= 5; row++) EXPECT_EQ(at(40, row, 40), std::string(40, ' ')) << row;
}

TEST_F(Slots, EngineClockCountsDownWhenThePeriodHoldsAllMoves) {
  time_control_on = 1;
  max_time = 300;
  // Without a move limit the clock shows what is left: 300 - 60 = 240 seconds, 04:00. With a limit
  // of 40 the same call shows the 60 seconds themselves.
  move_limit = 0;
  draw([&] { display_hooks.show_computer_clock(60); });
  EXPECT_EQ(at(60, 9, 8), "   04:00");
  move_limit = 40;
  draw([&] { display_hooks.show_computer_clock(60); });
  EXPECT_EQ(at(60, 9, 8), "   01:00");
  EXPECT_EQ(at(60, 10, 8), "   00:00");
}

TEST_F(Slots, TargetAndBestMoveTimeShareTheirField) {
  // Under time control the field belongs to the target time, so the 5 seconds must not replace
  // 01:30.
  time_control_on = 1;
  draw([&] { display_hooks.show_target_time(90); });
  EXPECT_EQ(at(70, 10, 8), "   01:30");
  draw([&] { display_hooks.show_bestmove_time(5); });
  EXPECT_EQ(at(70, 10, 8), "   01:30");
  time_control_on = 0;
  draw([&] { display_hooks.show_bestmove_time(5); });
  EXPECT_EQ(at(70, 10, 8), "   00:05");
  // While inpb is set the field keeps its old value; the 7 is not drawn.
  inpb = 1;
  draw([&] { display_hooks.show_bestmove_time(7); });
  EXPECT_EQ(at(70, 10, 8), "   00:05");
  inpb = 0;
  // A negative time blanks the field.
  draw([&] { display_hooks.show_bestmove_time(-1); });
  EXPECT_EQ(at(70, 10, 8), "        ");
}

TEST_F(Slots, KeysPastTheRowShowTheirTail) {
  draw([&] { display_hooks.show_message("message"); });
  draw([&] { display_hooks.show_prompt("Dein 1. Zug: "); });
  // The prompt of 13 characters starts at column 5, which leaves the keys the columns from 18 on.
  // Of the 103 keys the last 60 are shown, up to column 77, and the cursor stands behind them at
  // 78. The message on row 14 shows that nothing wrapped.
  std::string keys = std::string(100, 'a') + "XYZ";
  std::snprintf(keybuffer, sizeof keybuffer, "%s", keys.c_str());
  draw([&] { display_hooks.show_keyline(); });
  const ScreenModel& s = screen();
  EXPECT_EQ(s.text(5, 14, 7), "message");
  EXPECT_EQ(s.text(75, 13, 4), "XYZ ");
  EXPECT_EQ(s.text(18, 13, 3), "aaa");
  EXPECT_EQ(s.cursor_row(), 13);
  EXPECT_EQ(s.cursor_column(), 78);
  // The buffer is global; a later test would start with these keys in it.
  keybuffer[0] = 0;
}

TEST_F(Slots, TextsFromOutsideCannotSendSequences) {
  // Control bytes come out as question marks, so the erase and title sequences stay readable text
  // and the bell does not ring.
  draw([&] { display_hooks.show_message("a\x1b[2J\x1b]0;title\x07" "b\n"); });
  // 0x9b is the one-byte form of ESC [, so it must be replaced as well.
  draw([&] { display_hooks.show_title("Titel\x9b" "2J\r\n"); });
  const ScreenModel& s = screen();
  EXPECT_EQ(s.text(5, 14, 16), "a?[2J?]0;title?b");
  EXPECT_EQ(s.text(25, 11, 8), "Titel?2J");
  EXPECT_TRUE(s.unknown().empty());
  EXPECT_EQ(s.bells(), 0);
}

TEST_F(Slots, LongHeaderIsCutAndTheBoardStays) {
  std::snprintf(machine_name, sizeof machine_name, "%s", std::string(31, 'n').c_str());
  std::snprintf(processor_name, sizeof processor_name, "%s", std::string(63, 'p').c_str());
  draw([&] { display_hooks.show_board(); });
  const ScreenModel& s = screen();
  EXPECT_EQ(s.text(1, 1, 3), "?HW");
  // The header reaches the last column, and the intact file letters on row 2 show that it did not
  // wrap.
  EXPECT_NE(s.text(79, 1, 1), " ");
  EXPECT_EQ(s.text(0, 2, 19), "   a b c d e f g h ");
  EXPECT_EQ(s.text(0, 11, 19), "   a b c d e f g h ");
}

TEST_F(Slots, LineSlotKeepsToTheScreen) {
  draw([&] { display_hooks.show_line("bottom", 1); });
  draw([&] { display_hooks.show_line("outside", 2); });
  draw([&] { display_hooks.show_line("outside", -1); });
  const ScreenModel& s = screen();
  EXPECT_EQ(s.text(1, 24, 6), "bottom");
  EXPECT_EQ(s.text(1, 22, 7), "       ");
}

TEST_F(Slots, RootMoveAndMovePairFromTheSeventhIteration) {
  movelist[3] = move_of(E2, E4);
  movelist[4] = move_of(A2, A3);
  nmoves[0] = 2;
  mvtot = 20;
  // One short of the limit: neither slot may draw in iteration 6, and both do from 7 on.
  iteration = 6;
  draw([&] { display_hooks.show_currmove(3); });
  draw([&] { display_hooks.show_move_pair(4); });
  EXPECT_EQ(at(40, 3, 10), std::string(10, ' '));
  iteration = 7;
  draw([&] { display_hooks.show_currmove(3); });
  draw([&] { display_hooks.show_move_pair(4); });
  EXPECT_EQ(at(40, 3, 18), "( 3/20) e2-e4     ");
  EXPECT_EQ(at(50, 4, 21), "e2-e4      a2-a3     ");
  // A negative index stands for no pair and fills both halves with ten dashes.
  draw([&] { display_hooks.show_move_pair(-1); });
  EXPECT_EQ(at(50, 4, 21), "---------- ----------");
}

TEST_F(Slots, EvaluationLinesOfTheStartPosition) {
  engine_init();
  setup_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  EVAL_BREAKDOWN e;
  eval_breakdown(&e);
  char l1[EVAL_LINE_SIZE], l2[EVAL_LINE_SIZE], l3[EVAL_LINE_SIZE];
  format_eval_lines(e, l1, l2, l3);
  // rfind from position 0 tests only for the prefix. The numbers behind the labels are left open,
  // so a change in the evaluation's weights does not break the test.
  EXPECT_EQ(std::string(l1).rfind("EVALU8 value ", 0), 0u) << l1;
  EXPECT_EQ(std::string(l2).rfind(" pwn=", 0), 0u) << l2;
  EXPECT_EQ(std::string(l3).rfind("immobl=", 0), 0u) << l3;
  // The lines go to the rows from 17 on, the ones the principal variation uses too.
  draw([&] { display_hooks.show_evaluation(&e); });
  EXPECT_EQ(at(1, 17, 13), "EVALU8 value ");
  EXPECT_EQ(at(1, 18, 5), " pwn=");
}

}  // namespace
