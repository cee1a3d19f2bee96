// The command genegbits on the KRPKR rule file: the file it writes, the squares it chooses, and
// what it leaves when the database or the directory fails.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/game_record.h"
#include "base/run_flags.h"
#include "eg_state.h"
#include "eg_tables.h"
#include "egdb_geometry.h"
#include "egdb_support.h"
#include "egdb_writer.h"
#include "genegbits.h"
#include "message_catcher.h"
#include "process_driver.h"
#include "scripted_input.h"

namespace fs = std::filesystem;

namespace {

// Expects PR_R.G here, while the plain test directory has none; the missing-table test depends on
// that difference.
std::string rule_dir() { return egdb_dir() + "rules/krpkr/"; }

// Runs genegbits in a fresh working directory with the answer typed.
class Genegbits : public testing::Test {
 protected:
  // The command writes into the current directory, so each test moves to an empty one. The global
  // board gets a known position, and game_ keeps a copy so that a test can see whether the command
  // put it back.
  void SetUp() override {
    old_cwd_ = fs::current_path();
    fs::current_path(work_.path);
    reset_reader(rule_dir());
    game_ = board_of("8/8/3k4/8/2P5/8/8/4K2R w K - 0 12");
    board = game_;
  }
  // Leaves the temporary directory first, because work_ deletes it when the fixture is destroyed,
  // after this call.
  void TearDown() override {
    fs::current_path(old_cwd_);
    eg_reset();
  }
  // The scripted input has to live until genegbits returns, since it supplies the typed answer.
  void run(const std::string& answer) {
    ScriptedInput typed(answer + "\n");
    genegbits();
  }
  // Lists every entry, directories and leftover temporary files included, so an empty result means
  // that nothing stayed behind. Directory order is unspecified, so comparing with a list is only
  // sound for a single name.
  std::vector<std::string> written() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(work_.path)) names.push_back(e.path().filename().string());
    return names;
  }
  TempDir work_;
  fs::path old_cwd_;
  BOARD game_{};
};

TEST_F(Genegbits, RookOnB3WritesTheRuleRecordByRecord) {
  MessageCatcher c;
  run("tb3");
  ASSERT_EQ(written(), std::vector<std::string>{"ktbktb3.bit"}) << c.shown();
  std::string bytes = work_.read("ktbktb3.bit");
  // One 8-byte record for each White king, Black king and White rook square: 64 * 64 * 64 * 8 =
  // 2097152.
  ASSERT_EQ(bytes.size(), 2097152u);
  const int p = egdb_fixture::KRPKR_PAWN;
  long wrong = 0, set = 0;
  for (int wk = 0; wk < 64; wk++)
    for (int bk = 0; bk < 64; bk++)
      for (int wr = 0; wr < 64; wr++) {
        // Records are stored low byte first, ordered by White king, Black king, then rook. For wk
        // 1, bk 2, wr 3 the record starts at ((1 * 64 + 2) * 64 + 3) * 8 = 33816.
        uint64_t record = 0;
        for (int b = 0; b < 8; b++)
          record |= uint64_t(static_cast<unsigned char>(bytes[size_t(((wk * 64 + bk) * 64 + wr) * 8 + b)])) << (8 * b);
        // Men on the same square or touching kings make a position impossible, and its record must
        // then be zero.
        bool possible = wk != p && bk != p && wk != bk && (std::abs(wk % 8 - bk % 8) > 1 || std::abs(wk / 8 - bk / 8) > 1) &&
                        wr != p && wr != wk && wr != bk;
        // With b3 as the only square asked for, a possible position has exactly one bit set,
        // numbered by the rule's square.
        uint64_t want = possible ? uint64_t(1) << egdb_fixture::krpkr_rule_square(wk, bk, wr) : 0;
        wrong += record != want;
        set += record != 0;
      }
  EXPECT_EQ(wrong, 0);
  // Out of 262144 records most must be filled, which shows that the comparison above did not run
  // over a nearly empty file.
  EXPECT_GT(set, 200000);
  EXPECT_EQ(std::memcmp(&board, &game_, sizeof board), 0);
  EXPECT_NE(c.logged().find("nur 1 Feld: tb3"), std::string::npos);
  EXPECT_NE(c.logged().find("Win(b3): "), std::string::npos);
}

struct SquaresCase {
  const char* answer;
  char letter;
  std::vector<int> squares;  // empty: all 24, a2 to d7
};
void PrintTo(const SquaresCase& c, std::ostream* out) { *out << c.answer; }

// Squares count from a1 = 0, so b3 is 2 * 8 + 1 = 17 and a7 is 6 * 8 = 48. The e-file in Te4 lies
// outside a to d, so the answer falls back to the full set.
const SquaresCase squares_cases[] = {
    {"D", 'd', {}}, {"d", 'd', {}}, {"Te4", 't', {}}, {"tb3", 't', {17}}, {"Da7", 'd', {48}}, {"Td2", 't', {11}},
    {"X", 0, {}},   {"", 0, {}},
};

class GenegbitsSquares : public testing::TestWithParam<SquaresCase> {};

TEST_P(GenegbitsSquares, AreChosenFromTheAnswer) {
  const SquaresCase& c = GetParam();
  // Room for the largest result: six ranks of four files.
  int squares[24];
  char letter = 0;
  int n = genegbits_squares(c.answer, squares, &letter);
  EXPECT_EQ(letter, c.letter);
  if (!c.letter) {
    EXPECT_EQ(n, 0);
    return;
  }
  std::vector<int> got(squares, squares + n), want = c.squares;
  // The vectors are compared in order, so this fixes the sequence as well: a2 to d2 (8 to 11)
  // first, d7 (51) last.
  if (want.empty())
    for (int rank = 1; rank <= 6; rank++)
      for (int file = 0; file < 4; file++) want.push_back(rank * 8 + file);
  EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(Answers, GenegbitsSquares, testing::ValuesIn(squares_cases),
                         [](const testing::TestParamInfo<SquaresCase>& p) {
                           // A test name may not be empty, so the empty answer needs a substitute.
                           return std::string(p.param.answer[0] ? p.param.answer : "Empty");
                         });

TEST_F(Genegbits, AnyOtherLetterWritesNothing) {
  MessageCatcher c;
  run("X");
  EXPECT_TRUE(written().empty());
  EXPECT_EQ(c.shown(), "genegbits abgebrochen|");
  EXPECT_EQ(std::memcmp(&board, &game_, sizeof board), 0);
}

TEST_F(Genegbits, MissingTableWritesNothing) {
  MessageCatcher c;
  std::snprintf(egdb_path, sizeof egdb_path, "%s", egdb_dir().c_str());  // no PR_R.G there
  // Keeps the table set-up from prompting, as the script holds nothing beyond the one answer.
  protocol_mode = 1;
  run("T");
  protocol_mode = 0;
  EXPECT_TRUE(written().empty());
  EXPECT_NE(c.shown().find("Datei PR_R.G nicht gefunden"), std::string::npos) << c.shown();
  EXPECT_NE(c.shown().find("genegbits abgebrochen"), std::string::npos);
  EXPECT_EQ(std::memcmp(&board, &game_, sizeof board), 0);
}

TEST_F(Genegbits, DatabaseFailingMidRunWritesNothing) {
  // The rule file with one block, probed late in the run, pointing past the file's end.
  std::string bytes;
  {
    FILE* f = std::fopen((rule_dir() + "PR_R.G").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[65536];
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) bytes.append(buf, n);
    std::fclose(f);
  }
  // Reads a 32-bit word with the high byte first: bytes 0, 0, 1, 2 give 258.
  auto word = [&](size_t at) {
    uint32_t w = 0;
    for (int b = 0; b < 4; b++) w = w << 8 | static_cast<unsigned char>(bytes[at + size_t(b)]);
    return w;
  };
  // Each section is a count word followed by that many words. With three specials this gives 4 *
  // (2 + 3) = 20, the start of the tree.
  size_t at = 4 * (2 + word(4));  // after nkeys, nspecial and the specials
  at += 4 * (1 + word(at));       // the tree
  at += 4 * (1 + word(at));       // the ztree
  at += 8;                        // block size and nindex: the index follows
  // White king h1 (engine 7), Black king a8 (56): in reader squares h1 = 63, a8 = 0.
  int64_t block = egdb_fixture::pawn_index(63, 0, egdb_fixture::from_a1(egdb_fixture::KRPKR_PAWN), 0, 0) >> 12;
  // An index entry is four bytes and covers 4096 positions, hence the shift by 12: position 10000
  // belongs to entry 2, eight bytes into the index.
  for (int b = 0; b < 4; b++) bytes[at + size_t(block) * 4 + size_t(b)] = char(0xff);
  TempDir db;
  db.write("PR_R.G", bytes);
  std::snprintf(egdb_path, sizeof egdb_path, "%s/", db.path.c_str());
  MessageCatcher c;
  run("tb3");
  // Records were already produced when the probe failed, so a partial or temporary file would show
  // up here.
  EXPECT_TRUE(written().empty());
  EXPECT_NE(c.shown().find("genegbits abgebrochen"), std::string::npos);
  EXPECT_EQ(std::memcmp(&board, &game_, sizeof board), 0);
}

TEST_F(Genegbits, FileThatCannotBeCreatedWritesNothing) {
  // A directory cannot be opened for writing even by root, so the failure does not depend on
  // permissions.
  fs::create_directory(work_.path / "ktbktb3.bit.tmp");  // in the way of the file
  MessageCatcher c;
  run("tb3");
  EXPECT_EQ(written(), std::vector<std::string>{"ktbktb3.bit.tmp"});
  EXPECT_NE(c.shown().find("can't open ktbktb3.bit"), std::string::npos);
  EXPECT_EQ(std::memcmp(&board, &game_, sizeof board), 0);
}

}  // namespace
