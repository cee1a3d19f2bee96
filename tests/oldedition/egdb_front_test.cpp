// The database front end: value texts, the database step of the engine's move, database moves
// as engine moves, the switch egdb and the console rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/move_text.h"
#include "base/run_flags.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "clock/time_control.h"
#include "eg_display.h"
#include "eg_front.h"
#include "eg_root.h"
#include "eg_scores.h"
#include "eg_state.h"
#include "eg_tables.h"
#include "egdb_support.h"
#include "message_catcher.h"
#include "process_driver.h"
#include "scripted_input.h"
#include "search/search_driver.h"
#include "search/search_limits.h"
#include "search/search_output.h"
#include "shared/run_mode.h"

namespace {

// One table value with the text egvalstr should write for it and the result it should return,
// which is 1 for a distance and 0 for the " = " texts.
struct ValueText {
  EG_VALUE v;
  const char* text;
  int is_value;
};
void PrintTo(const ValueText& c, std::ostream* out) { *out << c.v; }

// The number shown is the value less an offset that depends on its range. Values up to 49 take off
// 9, so 49 gives "M40" and 1 gives "M-8". From 50 to 199 it is 49, so 199 gives "*150". 205 and
// 210 take off 209, giving -4 and 1, and from 250 it is 249, so 255 gives "* 6".
const ValueText value_texts[] = {
    {10, "M 1", 1},  {49, "M40", 1},  {50, "* 1", 1},  {199, "*150", 1}, {1, "M-8", 1},   {9, "M 0", 1},
    {205, "*-4", 1}, {250, "* 1", 1}, {255, "* 6", 1}, {210, "* 1", 1},  {990, " = ", 0}, {995, " = ", 0},
};

class EgValueText : public testing::TestWithParam<ValueText> {};
TEST_P(EgValueText, ReadsAsADistance) {
  char out[EG_VALTEXT_SIZE];
  EXPECT_EQ(egvalstr(GetParam().v, out), GetParam().is_value);
  EXPECT_STREQ(out, GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Values, EgValueText, testing::ValuesIn(value_texts),
                         [](const testing::TestParamInfo<ValueText>& p) { return "Value" + std::to_string(p.param.v); });

// A mate costs 128 a move and a win 64 a move, so every mate here outranks a win: mate in 3 is
// 32383, while a win in 5 is (64 - 5) * 64 = 3776. The mated side counts from 32703, which is also
// the size of old_mated_at_ply(0).
TEST(EgScores, OlderEditionMateScale) {
  EXPECT_EQ(old_mate_in(3), 32767 - 3 * 128);
  EXPECT_EQ(old_mated_in(2), -(32703 - 256));
  EXPECT_EQ(old_mated_at_ply(0), 64 - 32767);
  EXPECT_EQ(old_win_in(5), 3776);
}

// The database step in the test process, on a game position.
class DatabaseStep : public testing::Test {
 protected:
  void SetUp() override {
    // TearDown restores these by position, so a flag added here needs the same index there.
    saved_ = {protocol_mode, swquiet, swre, own_clock_cs, egdb, egverbose, post};
    protocol_mode = 1;
    post = 0;
    swquiet = 1;
    swre = 1;
    // Far above the 499 at which the step is refused in this mode, so the clock does not decide
    // the other tests.
    own_clock_cs = 100000;
    egdb = 1;
    reset_reader(egdb_dir());
    restrict_count = 0;
  }
  void TearDown() override {
    protocol_mode = saved_[0], swquiet = saved_[1], swre = saved_[2], own_clock_cs = saved_[3];
    egdb = saved_[4], egverbose = saved_[5], post = saved_[6];
    restrict_count = 0;
    eg_reset();
  }
  // Move and score are cleared first, so a second call in one test cannot pass on the results of
  // the first.
  int step(const std::string& fen) {
    set_game_fen(fen);
    move_ = 0;
    score_ = 0;
    return egdb_step(&move_, &score_);
  }
  std::string move_text() const {
    // Room for the longest text, a promotion such as "c7c8q", and its terminator.
    char t[6];
    coord_text(move_, t);
    return t;
  }
  std::vector<int> saved_;
  MOVE move_ = 0;
  VALUE score_ = 0;
};

// For a result other than EGDB_PLAY the move and score are fillers that the test does not compare.
struct StepCase {
  const char* name;
  const char* fen;
  int result;
  const char* move;  // the database move (EGDB_PLAY)
  VALUE score;
};
void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

// Scores are from the side to move: the rook mate in 15 is 32767 - 1920 = 30847 for White, and
// -(32703 - 1920) = -30783 for Black. In the last three rows the pawn's rank decides: c2 is a
// black pawn's seventh and c6 a white pawn's sixth, both skipped, while a black pawn on c4 is only
// on its fifth and the step goes ahead.
const StepCase step_cases[] = {
    {"MateInOne", "8/8/8/8/8/2K5/7Q/k7 w - - 0 1", EGDB_PLAY, "h2b2", 32767 - 128},
    {"RookMateInFifteen", "8/8/8/8/3k4/8/8/R6K w - - 0 1", EGDB_PLAY, "a1d1", 32767 - 15 * 128},
    {"LongestDefenceScoresTheMate", "8/8/8/8/3k4/8/8/R6K b - - 0 1", EGDB_PLAY, "d4c5", -(32703 - 15 * 128)},
    {"PawnWin", "k7/8/1K6/1P6/8/8/8/8 w - - 0 1", EGDB_PLAY, "b6c7", (64 - 11) * 64},
    {"PromotionToMate", "8/2P5/8/8/8/8/k7/2K5 w - - 0 1", EGDB_PLAY, "c7c8q", 32767 - 5 * 128},
    {"LongestDefenceScoresTheWin", "8/8/k7/2K5/1P6/8/8/8 b - - 0 1", EGDB_PLAY, "a6b7", -(64 - 19) * 64},
    {"AllEqualSearches", "8/8/8/4k3/8/8/3P4/4K3 b - - 0 1", EGDB_SEARCH, "", 0},
    {"CaptureLeavesTheTables", "8/8/8/8/8/2k5/3R4/6K1 b - - 0 1", EGDB_SEARCH_ONLY, "", 0},
    {"SixMenAreNotLookedUp", "k7/8/8/8/8/8/2QQ4/1R2Q2K w - - 0 1", EGDB_SKIPPED, "", 0},
    {"QueenAgainstKnightAndPawnOnItsSeventh", "7k/7n/8/8/8/Q7/2p5/K7 w - - 0 1", EGDB_SKIPPED, "", 0},
    {"QueenAgainstKnightAndPawnOnItsSixth", "4K3/2N5/2P5/8/8/8/8/q3k3 b - - 0 1", EGDB_SKIPPED, "", 0},
    {"QueenAgainstKnightAndPawnFurtherBack", "7k/7n/8/8/2p5/Q7/8/K7 w - - 0 1", EGDB_SEARCH, "", 0},
};

class DatabaseStepCase : public DatabaseStep, public testing::WithParamInterface<StepCase> {};

TEST_P(DatabaseStepCase, DecidesTheEnginesMove) {
  const StepCase& c = GetParam();
  MessageCatcher cap;
  ASSERT_EQ(step(c.fen), c.result) << cap.shown();
  if (c.result == EGDB_PLAY) {
    EXPECT_EQ(move_text(), c.move);
    EXPECT_EQ(score_, c.score);
  }
}

INSTANTIATE_TEST_SUITE_P(Positions, DatabaseStepCase, testing::ValuesIn(step_cases),
                         [](const testing::TestParamInfo<StepCase>& p) { return std::string(p.param.name); });

TEST_F(DatabaseStep, MateMessageAndTheThinkingLine) {
  MessageCatcher c;
  ASSERT_EQ(step("8/8/8/8/3k4/8/8/R6K w - - 0 1"), EGDB_PLAY);
  EXPECT_EQ(c.shown(), "Matt in 15 Zuegen|");
  EXPECT_EQ(PV[0][0], move_);
  EXPECT_EQ(bestv[0], score_);
  ASSERT_EQ(step("k7/8/1K6/1P6/8/8/8/8 w - - 0 1"), EGDB_PLAY);
  // The catcher still holds the first step's message, so this looks for the text instead of
  // comparing the whole.
  EXPECT_NE(c.shown().find("Gewinn in 11 Zuegen|"), std::string::npos);
}

TEST_F(DatabaseStep, RestrictsTheSearchToTheMovesThatLeaveTheTables) {
  // Set to 1 beforehand, so that the zeros checked below can only come from the step.
  tb_use = 1;
  bb5_ok = bbp_ok = 1;
  MessageCatcher c;
  ASSERT_EQ(step("8/8/8/8/8/2k5/3R4/6K1 b - - 0 1"), EGDB_SEARCH_ONLY);
  ASSERT_EQ(restrict_count, 1);
  char t[6];
  coord_text(MOVE(restrict_list[0]), t);
  EXPECT_STREQ(t, "c3d2");
  EXPECT_EQ(tb_use, 0);
  EXPECT_EQ(bb5_ok, 0);
  EXPECT_EQ(bbp_ok, 0);
  EXPECT_NE(c.logged().find("eg_purge_move only c3xd2"), std::string::npos);
}

TEST_F(DatabaseStep, AllEqualValuesAreListedWhenTheEngineDoesNotAnswer) {
  // Every reply value equal: with swre off the list keeps all of them, and stops at the last.
  TempDir dir;
  write_table(dir.path.string() + "/", "QQ_Q.G", false, {});
  reset_reader(dir.path.string() + "/");
  std::snprintf(egdb_path, sizeof egdb_path, "%s/", dir.path.c_str());
  swre = 0;
  ASSERT_EQ(step("8/8/8/8/3k4/8/8/3QK3 b - - 0 1"), EGDB_SEARCH_ONLY);
  int legal = 0;
  // The list starts at entry 1, and entries marked MV_BAD are not counted as legal.
  for (int i = 1; i < zugliste_len; i++) legal += !(zugliste[i] & MV_BAD);
  EXPECT_EQ(restrict_count, legal);
  EXPECT_EQ(eg_nroot, legal);
}

TEST_F(DatabaseStep, ScoresStayWithinTheMateScale) {
  // Entries 1-9 read as mate in -8 to 0 and entries from 113 as wins in 64 or more: the score
  // takes 1 and 63 moves, the message the number as it stands.
  TempDir dir;
  // Squares count from a1 = 0 by file, then by rank: c3 is 2 + 2 * 8 = 18.
  const int a1 = 0, c3 = 18, b2 = 9;  // after Qh2-b2: White king c3, Black king a1, queen b2
  MessageCatcher c;
  // Value 5 reads as 5 - 9 = -4 in the message but scores as mate in 1, 32639. Value 150 reads as
  // 150 - 49 = 101 but scores as a win in 63, which is 64 and so still above zero.
  for (auto [value, score, text] : {std::tuple{5, old_mate_in(1), "Matt in -4 Zuegen|"},
                                    std::tuple{150, old_win_in(63), "Gewinn in 101 Zuegen|"}}) {
    write_table(dir.path.string() + "/", "QQ_Q.G", false, {{c3, a1, b2, c3, c3, value}});
    // Done after the write in each pass, so the second value is looked up with the reader started
    // anew on the rewritten file.
    reset_reader(dir.path.string() + "/");
    std::snprintf(egdb_path, sizeof egdb_path, "%s/", dir.path.c_str());
    ASSERT_EQ(step("8/8/8/8/8/2K5/7Q/k7 w - - 0 1"), EGDB_PLAY);
    EXPECT_EQ(move_text(), "h2b2");
    EXPECT_EQ(score_, score);
    EXPECT_NE(c.shown().find(text), std::string::npos) << c.shown();
  }
}

TEST_F(DatabaseStep, RunsOnlyWhenSwitchedOnAndWithTime) {
  egdb = 0;
  EXPECT_EQ(step("8/8/8/8/8/2K5/7Q/k7 w - - 0 1"), EGDB_SKIPPED);
  egdb = 1;
  own_clock_cs = 499;
  EXPECT_EQ(step("8/8/8/8/8/2K5/7Q/k7 w - - 0 1"), EGDB_SKIPPED);
  EXPECT_EQ(egdb_step_possible(), 0);
  // The clock stays at 499, so the mode alone turns the refusal into a lookup.
  protocol_mode = 0;  // the clock counts only in ICS mode
  EXPECT_EQ(egdb_step_possible(), 1);
  EXPECT_EQ(step("8/8/8/8/8/2K5/7Q/k7 w - - 0 1"), EGDB_PLAY);
}

TEST_F(DatabaseStep, DatabaseMovesBecomeEngineMoves) {
  set_game_fen("8/2P5/8/8/8/8/k7/2K5 w - - 0 1");
  // The database has its own square numbers, so engine squares 50 and 58 go in through eg_square,
  // and the finished move is checked in engine numbers again.
  const int c7 = eg_square(50), c8 = eg_square(58);
  const struct {
    int kind;
    int index;  // promotion index of the engine's move word
  } promotions[] = {{EG_PROMO_Q, 0}, {EG_PROMO_R, 1}, {EG_PROMO_N, 2}, {EG_PROMO_B, 3}};
  // The engine's index puts the knight before the bishop, so the kinds must be mapped one by one.
  for (auto p : promotions) {
    MOVE m;
    ASSERT_EQ(get_egmove(eg_move(p.kind, c7, c8), &m), 1);
    EXPECT_TRUE(m & MV_PROMO);
    EXPECT_EQ(move_promo_index(m), p.index);
    EXPECT_EQ(move_from(m), 50);
    EXPECT_EQ(move_to(m), 58);
  }
  MessageCatcher c;
  MOVE m;
  // A king cannot go two ranks, so no legal move matches: the result is 0, and the move list goes
  // to the log.
  EXPECT_EQ(get_egmove(eg_move(EG_NORMAL, eg_square(2), eg_square(18)), &m), 0);  // c1-c3
  EXPECT_EQ(c.shown(), "illegaler EndspielZug!|");
  EXPECT_NE(c.logged().find("Zugliste:"), std::string::npos);
}

// The switch egdb and the display slots.
int shown_egdb, cleared_egdb;
// Plain functions, because the display slots hold bare function pointers.
void count_show() { shown_egdb++; }
void count_clear() { cleared_egdb++; }

// The base SetUp runs first, so it saves swre before this one changes it and leaves egdb at 1.
// io_egdb acts on the switch as it finds it: at 1 it asks for a directory, at 0 it clears the
// rows.
class EgdbSwitch : public DatabaseStep {
 protected:
  void SetUp() override {
    DatabaseStep::SetUp();
    shown_egdb = cleared_egdb = 0;
    saved_show_ = display_hooks.show_egdb;
    saved_clear_ = display_hooks.clear_egdb;
    display_hooks.show_egdb = count_show;
    display_hooks.clear_egdb = count_clear;
    swre = 0;
    set_game_fen("8/8/8/8/8/2K5/7Q/k7 w - - 0 1");
  }
  void TearDown() override {
    display_hooks.show_egdb = saved_show_;
    display_hooks.clear_egdb = saved_clear_;
    DatabaseStep::TearDown();
  }
  void (*saved_show_)() = nullptr;
  void (*saved_clear_)() = nullptr;
};

TEST_F(EgdbSwitch, OnAsksForTheDirectoryAndShowsTheValues) {
  // The input must be in place before io_egdb asks. The typed path has no final slash, and the
  // stored one gains it.
  ScriptedInput typed("/some/where\n");
  io_egdb();
  EXPECT_STREQ(egdb_path, "/some/where/");
  EXPECT_EQ(egdb, 1);
  EXPECT_EQ(shown_egdb, 1);
}

TEST_F(EgdbSwitch, OverlongDirectoryIsRefused) {
  ScriptedInput typed(std::string(132, 'd') + "\n");
  MessageCatcher c;
  io_egdb();
  // A refusal also turns the switch off and leaves the path empty, so no values are shown.
  EXPECT_EQ(egdb, 0);
  EXPECT_STREQ(egdb_path, "");
  EXPECT_EQ(shown_egdb, 0);
  EXPECT_NE(c.shown(), "");
}

TEST_F(EgdbSwitch, OffClearsTheRows) {
  egdb = 0;
  io_egdb();
  EXPECT_EQ(cleared_egdb, 1);
}

TEST(EgdbRows, EntriesFitTheRowsInOrder) {
  // Two queens: over 32 root moves, values from the KQQK rule file.
  reset_reader(egdb_dir() + "rules/kqqk/");
  std::snprintf(egdb_path, sizeof egdb_path, "%srules/kqqk/", egdb_dir().c_str());
  // This test has no fixture, so it puts swre back itself and calls eg_reset at its end.
  int saved_swre = swre;
  swre = 0;
  set_game_fen("8/8/3k4/8/8/8/1Q4Q1/K7 w - - 0 1");
  int count = 0;
  const EG_VALUE* vals = egsort(&count);
  swre = saved_swre;
  ASSERT_NE(vals, nullptr);
  ASSERT_GT(count, 32);
  char rows[EGDB_ROWS][EGDB_ROW_WIDTH + 1];
  egdb_rows(vals, count, rows);
  size_t total = 0;
  for (auto& row : rows) {
    EXPECT_LE(std::strlen(row), size_t(EGDB_ROW_WIDTH));
    total += std::strlen(row);
  }
  // Guards against rows that pass the width check by being nearly empty.
  EXPECT_GT(total, 200u);
  char first[EG_VALTEXT_SIZE];
  egvalstr(vals[eg_order[0]], first);
  // Four characters are a three-character value text and the colon, as in "M 4:".
  EXPECT_EQ(std::string(rows[0]).substr(0, 4), std::string(first) + ":");
  // vals stays in its own order and eg_order gives the sorted one. Rising values put quicker mates
  // first, then wins from 50 on, then the 990s.
  for (int i = 1; i < count; i++) EXPECT_LE(vals[eg_order[i - 1]], vals[eg_order[i]]);
  eg_reset();
}

}  // namespace
