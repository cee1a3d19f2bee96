// The search status lines: the worker's line from its diag record (which may be torn), the own
// line from the search state, the UCI block printed only on a change, and the Debug PV lines
// of a real UCI search.
#include <gtest/gtest.h>

#include <cstring>

#include <chrono>
#include <vector>

#include "board/board.h"
#include "board/search_data.h"
#include "console/search_lines.h"
#include "console_session.h"
#include "search/diag_section.h"
#include "shared/run_mode.h"
#include "uci/uci_options.h"

namespace {

// The to-square goes into bits 24 to 31 and the from-square into bits 16 to 23; the low half stays
// zero. Squares count from a1 = 0 along each rank, so e2 is 12, e4 is 28 and e2-e4 becomes
// 0x1C0C0000. The shifts are made on unsigned values, the cast to the record's signed word comes
// last.
constexpr int32_t move_word(int from, int to) { return int32_t((uint32_t(to) << 24) | (uint32_t(from) << 16)); }
constexpr int A1 = 0, B1 = 1, E2 = 12, E4 = 28, E7 = 52, E5 = 36, G1 = 6, F3 = 21, B8 = 57, C6 = 42, D2 = 11, D4 = 27;

const std::vector<int32_t> opening = {move_word(E2, E4), move_word(E7, E5), move_word(G1, F3), move_word(B8, C6)};

// A record of exactly DIAG_WORDS words (a read past it is caught by the address checker).
std::vector<int32_t> record(int32_t nodes, int32_t iteration, int32_t root_moves, int32_t ply,
                            const std::vector<int32_t>& moves) {
  // Words that are not set below stay zero, and a zero move word ends the printed line, so a short
  // move list needs no end mark of its own.
  std::vector<int32_t> r(DIAG_WORDS, 0);
  r[DIAG_NODES] = nodes;
  r[DIAG_ITERATION] = iteration;
  r[DIAG_ROOT_MOVES] = root_moves;
  r[DIAG_PLY] = ply;
  // Moves past DIAG_MOVES are dropped, so a long list cannot run over the words behind the line.
  for (size_t k = 0; k < moves.size() && k < DIAG_MOVES; k++) r[DIAG_LINE + k] = moves[k];
  return r;
}

std::vector<int32_t> twelve_moves() {
  std::vector<int32_t> m;
  // The shuttle a1-b1, b1-a1 gives the words 0x01000000 and 0x00010000. Neither is zero, so the
  // line is ended by its ply or its cap and not by a move word.
  for (int k = 0; k < DIAG_MOVES; k++) m.push_back(k % 2 ? move_word(B1, A1) : move_word(A1, B1));
  return m;
}

std::string repeat(const std::string& s, int n) {
  std::string out;
  for (int k = 0; k < n; k++) out += s;
  return out;
}

struct RecordCase {
  const char* name;
  std::vector<int32_t> words;
  int cap;
  std::string text;
};
void PrintTo(const RecordCase& c, std::ostream* out) { *out << c.name; }

class WorkerLine : public ::testing::TestWithParam<RecordCase> {};

TEST_P(WorkerLine, FromItsRecord) {
  const RecordCase& c = GetParam();
  SEARCH_LINE line;
  // Reading and formatting are two steps: the first applies the cap, the ply and the checks of the
  // move words, the second only lays out the text. The expected texts here all carry the prefix,
  // which is what the true stands for.
  record_search_line(c.words.data(), c.cap, &line);
  char text[SEARCH_LINE_SIZE];
  format_search_line(line, true, text, sizeof text);
  EXPECT_EQ(text, c.text);
}

// Each move takes seven characters, five for the move and two blanks. Six repeats make the twelve
// moves of the UCI cap, five the ten moves of the console cap.
const std::string a1b1_b1a1 = "a1-b1  b1-a1  ";
// The prefix shows iteration / root moves, then the nodes. A record at ply p shows p + 1 moves:
// ply 3 gives four, ply 1 two, and ply -1 still one, the root move. The cap cuts that count, so
// ply 20 shows twelve or ten. A bad or zero word stops the line there, and later good words such
// as d2-d4 are not shown.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, WorkerLine,
    ::testing::Values(
        RecordCase{"Normal", record(12345, 7, 3, 3, opening), UCI_LINE_PLIES,
                   " 7/ 3      12345 e2-e4  e7-e5  g1-f3  b8-c6  "},
        RecordCase{"ShallowerPlyShowsFewerMoves", record(5, 2, 1, 1, opening), UCI_LINE_PLIES,
                   " 2/ 1          5 e2-e4  e7-e5  "},
        RecordCase{"Ply20ShowsTwelveMoves", record(1, 9, 20, 20, twelve_moves()), UCI_LINE_PLIES,
                   " 9/20          1 " + repeat(a1b1_b1a1, 6)},
        RecordCase{"ConsoleShowsTenMoves", record(1, 9, 20, 20, twelve_moves()), CONSOLE_LINE_PLIES,
                   " 9/20          1 " + repeat(a1b1_b1a1, 5)},
        RecordCase{"NegativePlyShowsTheRootMove", record(8, 1, 1, -1, opening), UCI_LINE_PLIES,
                   " 1/ 1          8 e2-e4  "},
        RecordCase{"SquareBeyondTheBoardEndsTheLine",
                   record(8, 4, 2, 3, {move_word(E2, E4), move_word(E7, E5), move_word(70, F3), move_word(D2, D4)}),
                   UCI_LINE_PLIES, " 4/ 2          8 e2-e4  e7-e5  "},
        RecordCase{"ZeroWordEndsTheLine", record(8, 4, 2, 3, {move_word(E2, E4), 0, move_word(G1, F3)}),
                   UCI_LINE_PLIES, " 4/ 2          8 e2-e4  "},
        RecordCase{"ZerosGiveThePrefixOnly", record(0, 0, 0, 0, {}), UCI_LINE_PLIES, " 0/ 0          0 "}),
    [](const ::testing::TestParamInfo<RecordCase>& p) { return std::string(p.param.name); });

// The UCI block of both processes comes only when one of the lines changed.
class UciBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    // TearDown reads these back by position, so both lists must keep the same order and grow
    // together.
    saved_ = {uci_mode, protocol_mode, uci_debug_pv, smp_processes, smp_index, jntk};
    uci_mode = protocol_mode = uci_debug_pv = 1;
    smp_index = 0;
    jntk = 1;
    // mvi[k] is the index in movelist of the move at ply k: ply 0 points to entry 1, d2-d4, and
    // ply 1 to entry 2, e7-e5. With jntk = 1 the own line shows both.
    mvi[0] = 1;
    mvi[1] = 2;
    movelist[1] = MOVE(move_word(D2, D4));
    movelist[2] = MOVE(move_word(E7, E5));
    nodes = 100;
    iteration = 5;
    nmoves[0] = 2;
    // The worker stands at ply 0, so only e2-e4 of the four opening moves is printed.
    std::vector<int32_t> worker = record(77, 4, 1, 0, opening);
    // The copy takes its size from the record type, which therefore must not be larger than the
    // DIAG_WORDS words of the vector.
    std::memcpy(&records_[1], worker.data(), sizeof records_[1]);
    diag_view = records_;
  }
  void TearDown() override {
    // diag_view points into this fixture, so it is cleared before the records go out of life.
    diag_view = nullptr;
    uci_mode = saved_[0], protocol_mode = saved_[1], uci_debug_pv = saved_[2], smp_processes = saved_[3];
    smp_index = saved_[4], jntk = saved_[5];
  }
  // Returns what one call wrote to stdout; an empty string means that the call found nothing new
  // to print.
  static std::string printed() {
    ::testing::internal::CaptureStdout();
    uci_search_lines_now();
    return ::testing::internal::GetCapturedStdout();
  }
  DIAG_RECORD records_[2] = {};
  std::vector<int> saved_;
};

TEST_F(UciBlock, TwoProcessesPrintBothLinesOnAChange) {
  smp_processes = 2;
  const std::string block = "info string  5/ 2        100 d2-d4  e7-e5  \n"
                            "info string  4/ 1         77 e2-e4  \n"
                            "info string ---------------------------\n";
  // The second call has the same state and prints nothing: the last block is remembered between
  // calls, outside this fixture.
  EXPECT_EQ(printed(), block);
  EXPECT_EQ(printed(), "");
  // One changed node count in the worker's record is enough to print the whole block again, the
  // unchanged own line included.
  records_[1].nodes = 78;
  EXPECT_EQ(printed(), "info string  5/ 2        100 d2-d4  e7-e5  \n"
                       "info string  4/ 1         78 e2-e4  \n"
                       "info string ---------------------------\n");
  nodes = 101;
  EXPECT_NE(printed(), "");
  EXPECT_EQ(printed(), "");
}

// Without a second process there is no prefix and no dividing line. The node count is then not
// part of the text, so more nodes alone print nothing, while a deeper jntk lengthens the line and
// prints it.
TEST_F(UciBlock, OneProcessPrintsItsLineWithoutPrefix) {
  smp_processes = 1;
  jntk = 0;
  EXPECT_EQ(printed(), "info string d2-d4  \n");
  nodes = 5000;  // the line's moves are the same
  EXPECT_EQ(printed(), "");
  jntk = 1;
  EXPECT_EQ(printed(), "info string d2-d4  e7-e5  \n");
}

// A null diag_view leaves the worker's text empty, but its "info string " is still sent, so the
// block keeps its three lines.
TEST_F(UciBlock, WorkerLineIsEmptyWhileTheSectionIsNotMapped) {
  smp_processes = 2;
  diag_view = nullptr;
  EXPECT_EQ(printed(), "info string  5/ 2        100 d2-d4  e7-e5  \n"
                       "info string \n"
                       "info string ---------------------------\n");
}

// A real UCI search: no currmove before the sixth iteration; the Debug PV lines only while the
// option is on, at most one a second, never the same line twice in a row, at most 13 moves.
TEST(DebugPv, LinesOfARealSearch) {
  TempDir dir;
  // Each setting gets an engine process of its own, so no state of the first search reaches the
  // second.
  for (bool on : {false, true}) {
    Child engine(engine_path(), {"uci"}, dir.path.string());
    // The own book is switched off so that the start position is searched and not answered from
    // the book. Waiting for readyok makes sure the options are taken in before the clock starts.
    engine.send(std::string("setoption name OwnBook value false\nsetoption name Debug PV value ") + (on ? "true" : "false") +
                "\nisready\n");
    std::string line;
    while (engine.read_line(line, WAIT_MS) && line != "readyok") {
    }
    auto start = std::chrono::steady_clock::now();
    engine.send("position startpos\ngo movetime 1200\n");
    std::vector<std::string> pv_lines;
    bool depth6 = false, currmove_early = false;
    // Ends at bestmove, or when no line comes within WAIT_MS.
    while (engine.read_line(line, WAIT_MS) && line.rfind("bestmove", 0) != 0) {
      if (line == "info depth 6") depth6 = true;
      if (line.rfind("info currmove", 0) == 0 && !depth6) currmove_early = true;
      // 12 is the length of "info string "; what remains is the bare move text.
      if (line.rfind("info string ", 0) == 0) pv_lines.push_back(line.substr(12));
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(currmove_early);
    if (!on) {
      EXPECT_TRUE(pv_lines.empty());
    } else {
      EXPECT_FALSE(pv_lines.empty());
      // At one line a second, a span of 1.2 seconds can hold two lines, one at each side of a full
      // second. The bound is 2.2 then, hence the + 1.
      EXPECT_LE(double(pv_lines.size()), seconds + 1);
    }
    for (size_t k = 0; k < pv_lines.size(); k++) {
      // Whole moves of seven characters make every length a multiple of seven, and 13 moves make
      // 91 characters at most.
      EXPECT_EQ(pv_lines[k].size() % 7, 0u) << pv_lines[k];
      EXPECT_LE(pv_lines[k].size(), 13u * 7) << pv_lines[k];
      // Only neighbours are compared; a line may come back after a different one.
      if (k > 0) {
        EXPECT_NE(pv_lines[k], pv_lines[k - 1]);
      }
    }
    engine.send("quit\n");
    engine.finish(WAIT_MS);
  }
}

}  // namespace
