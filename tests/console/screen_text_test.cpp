// Texts for the screen and for protocol lines: control bytes never reach the terminal or start
// a second line, UTF-8 stays whole, widths count cells.
#include <gtest/gtest.h>

#include "shared/screen_text.h"

namespace {

// cells is the expected return value and counts screen columns, not bytes: the Utf8Kept text has
// 10 bytes but 7 cells.
struct TextCase {
  const char* name;
  std::string in;
  int max_cells;
  char replacement;
  std::string out;
  int cells;
};
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

class SafeText : public ::testing::TestWithParam<TextCase> {};

TEST_P(SafeText, MakesControlBytesHarmless) {
  const TextCase& c = GetParam();
  // Larger than any expected text, so here the cell limit does the cutting and not the buffer.
  char out[64];
  EXPECT_EQ(safe_text(out, sizeof out, c.in.c_str(), c.max_cells, c.replacement), c.cells);
  EXPECT_EQ(std::string(out), c.out);
}

// The two bytes C2 9B form one control character and give one mark. In CutSequenceByteByByte the
// sequence is incomplete, so its bytes are judged singly: E2 stays like a Latin-1 letter, 99 lies
// in the C1 range and becomes '?'.
INSTANTIATE_TEST_SUITE_P(
    Cases, SafeText,
    ::testing::Values(TextCase{"Plain", "plain", 80, '?', "plain", 5},
                      TextCase{"TrailingLineEndDropped", "text\r\n", 80, '?', "text", 4},
                      TextCase{"InnerLineEndMarked", "a\nb", 80, '?', "a?b", 3},
                      TextCase{"InnerLineEndBlankInAProtocolLine", "a\nb\r", 80, ' ', "a b", 3},
                      TextCase{"EscapeMarked", "x\x1b[2J", 80, '?', "x?[2J", 5},
                      TextCase{"TabAndDeleteMarked", "\t\x7f", 80, '?', "??", 2},
                      TextCase{"RawC1Marked", "a\x85" "b\x9b", 80, '?', "a?b?", 4},
                      TextCase{"Utf8C1Marked", "a\xc2\x9b" "b", 80, '?', "a?b", 3},
                      TextCase{"Utf8Kept", "K\xc3\xb6nig \xe2\x99\x9a", 80, '?', "K\xc3\xb6nig \xe2\x99\x9a", 7},
                      TextCase{"Latin1ByteKept", "M\xe4rz", 80, '?', "M\xe4rz", 4},
                      TextCase{"CutAtCells", "\xc3\xb6\xc3\xb6\xc3\xb6\xc3\xb6", 3, '?', "\xc3\xb6\xc3\xb6\xc3\xb6", 3},
                      TextCase{"CutSequenceByteByByte", "ab\xe2\x99", 80, '?', "ab\xe2?", 4}),
    [](const ::testing::TestParamInfo<TextCase>& p) { return std::string(p.param.name); });

TEST(SafeText, NeverSplitsASequenceAtTheBufferEnd) {
  // Four bytes and the terminator fit. The first character takes three, and the one byte left
  // cannot hold the second, so it is left out whole.
  char out[5];
  EXPECT_EQ(safe_text(out, sizeof out, "\xe2\x99\x9c\xe2\x99\x9c", 80, '?'), 1);
  EXPECT_STREQ(out, "\xe2\x99\x9c");
}

TEST(Padding, CountsCells) {
  char out[32] = "[";
  // The arrow is three bytes but one cell, so the text has 5 cells and gets 6 blanks to reach 11.
  // The bracket already there is not part of that width and makes the total 12.
  append_padded(out, sizeof out, "\xe2\x86\x93" "0.50", 11);
  EXPECT_EQ(std::string(out), "[\xe2\x86\x93" "0.50      ");
  EXPECT_EQ(text_cells(out), 12);
}

}  // namespace
