// Value and clock texts, key order, version, umlauts, data files and the clock.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "base/data_files.h"
#include "base/time_utils.h"
#include "base/value_text.h"
#include "engine_test_support.h"

namespace {

// Feeds fixed inputs to small engine helpers for texts, keys, files and time, and compares the
// results. Scores and clocks are table-driven: a row pairs an input with its expected texts, gtest
// runs the test body once per row, and PrintTo names the row in a failure. The file tests point
// the global program_dir at a temporary directory and restore it afterwards, because later tests
// in the same process share it.
struct ValueCase {
  VALUE v;
  const char* pawns;  // valstr
  const char* cents;  // valcentstr
  const char* uci;    // uci_score
};
void PrintTo(const ValueCase& c, std::ostream* out) { *out << "value " << c.v; }

class ValueTexts : public ::testing::TestWithParam<ValueCase> {};

TEST_P(ValueTexts, PawnsCentipawnsAndUci) {
  const ValueCase& c = GetParam();
  EXPECT_STREQ(valstr(c.v), c.pawns);
  char buf[VALUE_TEXT_SIZE];
  // The buffer form must write the same text as valstr and return its length without the closing
  // zero, 6 for "  0.00".
  EXPECT_EQ(valstr_buf(c.v, buf), int(std::strlen(c.pawns)));
  EXPECT_STREQ(buf, c.pawns);
  EXPECT_STREQ(valcentstr(c.v), c.cents);
  EXPECT_STREQ(uci_score(c.v), c.uci);
}

// A pawn is 64 units, so 100 becomes 100 * 100 / 64 = 156, the fraction dropped. 32511 is still a
// number and 32512 already a mate. Mates count from 32767: 32764 is 3 plies away, (3 + 1) / 2 = 2
// moves, and -32763 is 4 plies away, 4 / 2 = 2. The centipawn text keeps the raw value for mates.
INSTANTIATE_TEST_SUITE_P(
    Values, ValueTexts,
    ::testing::Values(ValueCase{0, "  0.00", "0", "cp 0"}, ValueCase{-1, " -0.01", "-1", "cp -1"},
                      ValueCase{64, "  1.00", "100", "cp 100"}, ValueCase{32, "  0.50", "50", "cp 50"},
                      ValueCase{-32, " -0.50", "-50", "cp -50"}, ValueCase{-96, " -1.50", "-150", "cp -150"},
                      ValueCase{100, "  1.56", "156", "cp 156"}, ValueCase{-100, " -1.56", "-156", "cp -156"},
                      ValueCase{32511, "507.98", "50798", "cp 50798"},
                      ValueCase{32766, "  M1  ", "32766", "mate 1"}, ValueCase{32764, "  M2  ", "32764", "mate 2"},
                      ValueCase{32512, "  M128 ", "32512", "mate 128"},
                      ValueCase{-32765, " -M1  ", "-32765", " mate -1"},
                      ValueCase{-32767, " -M0  ", "-32767", " mate -0"},
                      ValueCase{-32763, " -M2  ", "-32763", " mate -2"}));

struct ClockCase {
  int secs;
  const char* text;
};
void PrintTo(const ClockCase& c, std::ostream* out) { *out << c.secs << " s"; }

class ClockText : public ::testing::TestWithParam<ClockCase> {};

TEST_P(ClockText, EightCharacters) {
  char text[CLOCK_TEXT_SIZE];
  clock_str(GetParam().secs, text);
  EXPECT_STREQ(text, GetParam().text);
}

// Hours stay blank below 3600 s, and a negative time gives eight blanks. 2000000000 s is 555555
// hours, 33 minutes and 20 seconds; the hours stop at 99 so that the text keeps its width.
INSTANTIATE_TEST_SUITE_P(Seconds, ClockText,
                         ::testing::Values(ClockCase{0, "   00:00"}, ClockCase{123, "   02:03"},
                                           ClockCase{3599, "   59:59"}, ClockCase{3600, "01:00:00"},
                                           ClockCase{3723, "01:02:03"}, ClockCase{-1, "        "},
                                           ClockCase{2000000000, "99:33:20"}));

TEST(KeyOrder, HighWordFirstUnsigned) {
  // Element 1 is the high word: a is below b although its low word is larger. The words with the
  // top bit set would sort as negative in a signed comparison.
  const unsigned a[2] = {5, 1}, b[2] = {0, 2}, c[2] = {0x80000000u, 1}, d[2] = {1, 1};
  EXPECT_EQ(keycmp(a, b), -1);
  EXPECT_EQ(keycmp(b, a), 1);
  EXPECT_EQ(keycmp(a, a), 0);
  EXPECT_EQ(keycmp(c, d), 1);
  const unsigned e[2] = {0, 0x80000000u};
  EXPECT_EQ(keycmp(b, e), -1);
}

TEST(Version, NumbersAroundTheDot) {
  int major = -1, minor = -1;
  get_version(&major, &minor);
  EXPECT_EQ(major, 3);
  EXPECT_EQ(minor, 61);
  EXPECT_STREQ(version_text, "Version 3.61");
}

TEST(Umlauts, EscapesBecomeCodePageLetters) {
  // The conversion works in place and shrinks three characters to one, so it needs a writable
  // array. A backslash and quote with no letter behind them stay as they are.
  char text[] = "M\\\"uller, K\\\"ase, \\\"o\\\"x, end\\\"";
  conv_umlauts(text);
  EXPECT_STREQ(text, "M\x81ller, K\x84se, \x94x, end\\\"");
  conv_umlauts(nullptr);
}

TEST(BoardDiagrams, SquaresAndBitboard) {
  engine_init();
  // The index is 8 * rank + file, counted from 0, so e8 is 7 * 8 + 4 = 60.
  unsigned char squares[64] = {};
  squares[0] = 4;    // White rook a1
  squares[60] = 12;  // Black king e8
  FILE* f = std::tmpfile();
  print_board(f, squares);
  print_bitboard(f, 0x1u, 0x80000000u);  // a1 and h8
  // C requires repositioning between writing to a stream and reading from it.
  std::rewind(f);
  char text[512] = "";
  text[std::fread(text, 1, sizeof text - 1, f)] = 0;
  std::fclose(f);
  EXPECT_STREQ(text,
               "\n. . . . k . . . \n. . . . . . . . \n. . . . . . . . \n. . . . . . . . \n"
               ". . . . . . . . \n. . . . . . . . \n. . . . . . . . \nT . . . . . . . \n\n"
               "\n8 . . . . . . . x \n7 . . . . . . . . \n6 . . . . . . . . \n5 . . . . . . . . \n"
               "4 . . . . . . . . \n3 . . . . . . . . \n2 . . . . . . . . \n1 x . . . . . . . \n"
               "  a b c d e f g h\n");
}

class DataFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = program_dir;
    dir_ = std::filesystem::temp_directory_path() / ("mirkol_data_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir_);
    FILE* f = std::fopen((dir_ / "only_here.dat").c_str(), "w");
    std::fputs("x", f);
    std::fclose(f);
    std::snprintf(program_dir, sizeof program_dir, "%s/", dir_.c_str());
  }
  void TearDown() override {
    std::snprintf(program_dir, sizeof program_dir, "%s", saved_.c_str());
    std::filesystem::remove_all(dir_);
  }
  std::string saved_;
  std::filesystem::path dir_;
};

TEST_F(DataFiles, OpenedInTheProgramDirectory) {
  FILE* f = fopen_dir("only_here.dat", "r");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(std::fgetc(f), 'x');
  std::fclose(f);
  EXPECT_EQ(fopen_dir("nowhere.dat", "r"), nullptr);
  // An overlong name must be refused with null, just like a missing file.
  EXPECT_EQ(fopen_dir(std::string(2000, 'n').c_str(), "r"), nullptr);
  FILE_STAT st;
  ASSERT_EQ(stat_dir("only_here.dat", &st), 0);
  EXPECT_EQ(st.size, 1);
  EXPECT_GT(st.mtime, 0);
  EXPECT_NE(stat_dir("nowhere.dat", &st), 0);
}

TEST(Centisecs, NeverRunsBackwards) {
  uint32_t a = get_centisecs();
  sleep_secs(0);
  uint32_t b = get_centisecs();
  // The unsigned difference stays small when the counter wraps past 2^32. A step back by one would
  // give 4294967295 and fail; up to a minute is allowed.
  EXPECT_LT(uint32_t(b - a), 100u * 60);
}

}  // namespace
