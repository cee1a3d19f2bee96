// diagview on a section the test writes: the lines it prints, what it leaves alone, and its
// answers to wrong arguments and sections.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/types.h"
#include "pipe_stream.h"
#include "process_driver.h"
#include "search/diag_section.h"
#include "system/shared_memory.h"

namespace {

// Runs the diagview program against a shared-memory section that the test creates and fills, then
// compares its output and exit code. The section name ends in a process id, so the test passes its
// own id for the viewer to find it. Moves are packed with the target square in the top byte, the
// origin in the next and the flags below; squares count from a1 = 0 to h8 = 63. DIAGVIEW_ROUNDS is
// set to 1 in the environment, which the child inherits, to limit a run to one round.
int32_t mv(int from, int to, MOVE flags = 0) { return int32_t((MOVE(to) << 24) | (MOVE(from) << 16) | flags); }

constexpr int E2 = 12, E4 = 28, E7 = 52, E8 = 60, D4 = 27, E5 = 36, G1 = 6, F3 = 21, G8 = 62, F6 = 45;

DIAG_RECORD record(int32_t nodes, int32_t iteration, int32_t root_moves, int32_t ply, std::vector<int32_t> moves) {
  DIAG_RECORD r{};
  r.nodes = nodes;
  r.iteration = iteration;
  r.root_moves = root_moves;
  r.ply = ply;
  // Moves beyond DIAG_MOVES are dropped, and slots without a move stay 0 from the initialization
  // above.
  for (size_t i = 0; i < moves.size() && i < DIAG_MOVES; i++) r.moves[i] = moves[i];
  return r;
}

// Two moves more than the viewer prints, so that the cut after ten shows.
const std::vector<int32_t> twelve = {mv(G1, F3), mv(G8, F6), mv(F3, G1), mv(F6, G8), mv(G1, F3), mv(G8, F6),
                                     mv(F3, G1), mv(F6, G8), mv(G1, F3), mv(G8, F6), mv(F3, G1), mv(F6, G8)};
const std::string ten = "g1-f3 g8-f6 f3-g1 f6-g8 g1-f3 g8-f6 f3-g1 f6-g8 g1-f3 g8-f6 ";

struct ViewCase {
  const char* name;
  DIAG_RECORD records[DIAG_PROCESSES];
  std::string lines;  // everything one round prints
};

void PrintTo(const ViewCase& c, std::ostream* out) { *out << c.name; }

const ViewCase view_cases[] = {
    {"plies_0_and_1",
     {record(123456, 7, 3, 0, {mv(E2, E4)}), record(5, 1, 1, 1, {mv(E2, E4), mv(E7, E5)})},
     " 7/ 3    123456  \n 1/ 1         5  e2-e4 \n\n"},
    {"ply_12_shows_ten_moves",
     {record(2147483647, 12, 30, 12, twelve), record(0, 0, 0, 0, {})},
     "12/30 2147483647  " + ten + "\n 0/ 0         0  \n\n"},
    {"plies_out_of_range_are_clamped",
     {record(9, 2, 4, -5, twelve), record(10, 3, 5, 1000, twelve)},
     " 2/ 4         9  \n 3/ 5        10  " + ten + "\n\n"},
    {"promotion_capture_off_board_square_and_null_move",
     {record(77, 9, 1, 4, {mv(E7, E8, MV_PROMO), mv(D4, E5, MV_CAPTURE), mv(70, E4), 0}),
      record(1, 1, 1, 1, {mv(E2, 99)})},
     " 9/ 1        77  e7-e8Dd4xe5 ???NULMOV\n 1/ 1         1  ???\n\n"},
};

class DiagView : public testing::TestWithParam<ViewCase> {
 protected:
  static void SetUpTestSuite() { setenv("DIAGVIEW_ROUNDS", "1", 1); }
  void TearDown() override { section_close(&section_); }
  std::string name() const { return "MirkolSMPdiag" + std::to_string(getpid()); }
  void create(size_t size) {
    int err = 0;
    // Clears a section that an earlier process with the same id may have left behind.
    section_remove_name(name().c_str());
    ASSERT_EQ(section_create(name().c_str(), size, &section_, &err), SECTION_OK) << err;
  }
  SHARED_SECTION section_;
};

TEST_P(DiagView, PrintsBothRecordsAndWritesNothing) {
  const ViewCase& c = GetParam();
  create(sizeof c.records);
  std::memcpy(section_.view, c.records, sizeof c.records);
  RunResult r = run_program(program_path("diagview"), {std::to_string(getpid())}, "");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.out, c.lines);
  EXPECT_EQ(std::memcmp(section_.view, c.records, sizeof c.records), 0) << "the viewer changed the section";
}

// The case names become part of the gtest test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Records, DiagView, testing::ValuesIn(view_cases),
                         [](const testing::TestParamInfo<ViewCase>& p) { return std::string(p.param.name); });

TEST_F(DiagView, WrongSizedSectionIsRefused) {
  create(100);
  RunResult r = run_program(program_path("diagview"), {std::to_string(getpid())}, "");
  EXPECT_EQ(r.exit_code, 255);
  EXPECT_EQ(r.out, "Error CreateView 22\n");
}

// A process id that names no running process.
int unused_pid() {
  // Signal 0 delivers nothing and only tests whether the process exists. The errno check matters
  // because kill also fails with EPERM for a live process of another user.
  for (int pid = 4194000;; pid--)
    if (kill(pid, 0) != 0 && errno == ESRCH) return pid;
}

struct ArgCase {
  const char* name;
  std::vector<std::string> args;  // "dead": a process id that names no process
  std::string out;
  int exit_code;
};

void PrintTo(const ArgCase& c, std::ostream* out) { *out << c.name; }

const std::string zero_lines = " 0/ 0         0  \n 0/ 0         0  \n\n";

// Only a wrong number of arguments is an error. An id without a section, or text that is no
// number, prints two empty records and exits with 0.
const ArgCase arg_cases[] = {
    {"no_argument", {}, "Error: argc != 2\n", 255},
    {"two_arguments", {"1", "2"}, "Error: argc != 2\n", 255},
    {"no_engine_of_that_id", {"dead"}, zero_lines, 0},
    {"text_that_is_no_number", {"abc"}, zero_lines, 0},
};

class DiagViewArguments : public testing::TestWithParam<ArgCase> {
 protected:
  static void SetUpTestSuite() { setenv("DIAGVIEW_ROUNDS", "1", 1); }
};

TEST_P(DiagViewArguments, AnswersAsSpecified) {
  const ArgCase& c = GetParam();
  std::vector<std::string> args = c.args;
  // The id is known only at run time, so the table holds the word "dead" and it is replaced here.
  // It is fetched for every case because the last check needs it too.
  int dead = unused_pid();
  for (std::string& a : args)
    if (a == "dead") a = std::to_string(dead);
  RunResult r = run_program(program_path("diagview"), args, "");
  EXPECT_EQ(r.exit_code, c.exit_code);
  EXPECT_EQ(r.out, c.out);
  // Looking at a section that does not exist must not bring it into being under that id.
  EXPECT_TRUE(shm_names_of(dead).empty()) << "the viewer created a section";
}

INSTANTIATE_TEST_SUITE_P(Arguments, DiagViewArguments, testing::ValuesIn(arg_cases),
                         [](const testing::TestParamInfo<ArgCase>& p) { return std::string(p.param.name); });

}  // namespace
