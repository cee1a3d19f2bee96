// The result table: the end-of-game texts, the protocol lines and the ICS result line.
#include <gtest/gtest.h>

#include <string>

#include "base/display_hooks.h"
#include "base/run_flags.h"
#include "game/game_result.h"
#include "search/search_limits.h"
#include "shared/game_state.h"
#include "shared/run_mode.h"

namespace {

std::string shown;
// Appends rather than replaces, so a second message from end_of_game would make the comparison
// fail.
void catch_message(const char* text) { shown += text; }

// The lines depend on code and colour together: 300 is a win for the engine, so it reads "White
// mates" with engine_colour 0 and "Black mates" with 1.
struct ResultCase {
  int code;
  int engine_colour;
  const char* text;       // shown by end_of_game
  const char* line;       // end_of_game's protocol line
  const char* ics_line;   // report_ics_result's line
};
void PrintTo(const ResultCase& c, std::ostream* out) { *out << "code " << c.code << " engine " << (c.engine_colour ? "Black" : "White"); }

class ResultTable : public ::testing::TestWithParam<ResultCase> {
 protected:
  void SetUp() override {
    install_silent_display_hooks();
    // Must follow the silent hooks, which would otherwise replace catch_message again.
    display_hooks.show_message = catch_message;
    shown.clear();
    protocol_mode = 1;
    uci_mode = fritz_mode = 0;
    new_game_request = 0;
    // An empty result word leaves the decision to Partieende alone.
    result_text[0] = 0;
    last_value = 0;
  }
  void TearDown() override {
    protocol_mode = 0;
    install_silent_display_hooks();
  }
};

TEST_P(ResultTable, TextsAndLines) {
  const ResultCase& c = GetParam();
  colcmp = c.engine_colour;
  Partieende = c.code;
  // Cleared for each case, because report_ics_result prints only once per game and would stay
  // silent after an earlier case.
  result_reported = 0;
  testing::internal::CaptureStdout();
  end_of_game();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
  EXPECT_EQ(shown, c.text);
  EXPECT_EQ(quit_program, 1);
  testing::internal::CaptureStdout();
  report_ics_result();
  // The capture must hold a single line, so this second call has to print nothing.
  report_ics_result();  // once per game
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(c.ics_line) + "\n");
}

// Resignations and the undecided code -1 give no line from end_of_game, yet report_ics_result
// still prints one for them, "Fertig" for 900 and -1.
INSTANTIATE_TEST_SUITE_P(
    Codes, ResultTable,
    ::testing::Values(ResultCase{100, 0, "unentschieden durch Patt!", "Draw\n", "Draw"},
                      ResultCase{200, 0, "du hast gewonnen!", "Black mates\n", "Black mates"},
                      ResultCase{300, 0, "ich habe gewonnen", "White mates\n", "White mates"},
                      ResultCase{300, 1, "ich habe gewonnen", "Black mates\n", "Black mates"},
                      ResultCase{500, 1, "Remis durch 3x Stellungswiederholung!", "Draw\n", "Draw"},
                      ResultCase{600, 1, "Remis wegen 50 Zuege-Regel!", "Draw\n", "Draw"},
                      ResultCase{700, 1, "Remis durch Material!", "Draw\n", "Draw"},
                      ResultCase{800, 1, "ich gebe auf!", "", "Black resigns"},
                      ResultCase{900, 0, "Gegner gibt auf, ich habe gewonnen!", "", "Fertig"},
                      ResultCase{-1, 0, "", "", "Fertig"}));

// The result word of the interface decides against the engine.
TEST(ReportIcsResult, ResultWordAgainstTheEngine) {
  protocol_mode = 1;
  // The engine plays Black and the game is still undecided, so "1-0" makes it the loser:
  // Partieende becomes 200 and the line names White.
  colcmp = 1;
  Partieende = 0;
  result_reported = 0;
  std::snprintf(result_text, sizeof result_text, "1-0 {White wins}");
  testing::internal::CaptureStdout();
  report_ics_result();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "White mates\n");
  EXPECT_EQ(Partieende, 200);
  // This test has no fixture, so it resets the mode and the result word itself.
  protocol_mode = 0;
  result_text[0] = 0;
}

}  // namespace
