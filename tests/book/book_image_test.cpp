// The book image: its bytes, when a present image is used or rebuilt, the writer's chains,
// and the tournament and main books read by open_book.
#include "books/book_image.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "base/log_streams.h"
#include "book_support.h"
#include "books/book_text.h"
#include "books/opening_book.h"

namespace {

namespace fs = std::filesystem;

// The image bytes written by a writer of the test's own: header, then bucket by bucket the
// LITE and the DARK records in the order of the text.
TEST_F(BookTest, ImageOfThreeMovesByteForByte) {
  convert("e2e4 e7e5 g1f3\n");
  std::vector<BookKey> keys = keys_of("e2e4 e7e5 g1f3");
  std::vector<ImageRecord> records;
  for (const BookKey& k : keys) records.push_back({k.lo, k.hi, 1, 1, k.side});
  std::stable_sort(records.begin(), records.end(), [](const ImageRecord& a, const ImageRecord& b) {
    uint32_t ba = a.lo & 0x3fff, bb = b.lo & 0x3fff;
    return ba != bb ? ba < bb : a.side < b.side;
  });
  std::string expected = image_bytes(3, 61, 6272, 1, 2, records);
  ASSERT_EQ(expected.size(), 62u);
  EXPECT_EQ(dir_.read("opening.bin"), expected);
}

struct NameCase {
  const char* text;
  const char* image;
};
void PrintTo(const NameCase& c, std::ostream* out) { *out << c.text; }

class ImageName : public ::testing::TestWithParam<NameCase> {};

TEST_P(ImageName, ReplacesTheExtensionOfTheFileName) {
  char out[64];
  ASSERT_TRUE(book_image_name(GetParam().text, out, sizeof out));
  EXPECT_STREQ(out, GetParam().image);
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageName,
                         ::testing::Values(NameCase{"opening.bok", "opening.bin"}, NameCase{"mybook", "mybook.bin"},
                                           NameCase{"./mybook", "./mybook.bin"},
                                           NameCase{"books.v2/main", "books.v2/main.bin"}, NameCase{"a.b.c", "a.b.bin"},
                                           NameCase{"book.bin", "book.bin.bin"}),
                         [](const ::testing::TestParamInfo<NameCase>& p) {
                           std::string n;
                           for (const char* c = p.param.text; *c; c++) n += std::isalnum(*c) ? *c : '_';
                           return n;
                         });

TEST(ImageNameLength, RefusesWhatDoesNotFit) {
  char out[12];
  EXPECT_TRUE(book_image_name("abcd.bok", out, sizeof out));
  EXPECT_FALSE(book_image_name("abcdefgh.bok", out, sizeof out));
}

// An image the test makes, beside the text "e2e4": used when current, else rebuilt.
struct ImageCase {
  const char* name;
  bool used;
  int major = 3;
  int32_t lite = 0, dark = 1;
  int side = 1;           // of the record
  int extra_records = 0;  // beyond the header's counts
  int cut_bytes = 0;      // cut from the end
  bool older = false;     // a millisecond older than the text
  const char* logged = "";
};
void PrintTo(const ImageCase& c, std::ostream* out) { *out << c.name; }

class PresentImage : public BookTest, public ::testing::WithParamInterface<ImageCase> {};

TEST_P(PresentImage, IsUsedOrRebuilt) {
  const ImageCase& c = GetParam();
  dir_.write("opening.bok", "e2e4\n");
  BookKey d4 = key_after("d2d4");
  std::vector<ImageRecord> records(size_t(1 + c.extra_records), ImageRecord{d4.lo, d4.hi, 1, 7, c.side});
  std::string bytes = image_bytes(c.major, 99, 6272, c.lite, c.dark, records);
  dir_.write("opening.bin", bytes.substr(0, bytes.size() - size_t(c.cut_bytes)));
  auto now = fs::file_time_type::clock::now() - std::chrono::seconds(2);
  fs::last_write_time(dir_.path / "opening.bok", now);
  fs::last_write_time(dir_.path / "opening.bin", c.older ? now - std::chrono::milliseconds(1) : now);
  open_book("opening.bok");
  EXPECT_EQ(swbook, 1);
  BOOK_HIT used = find_book_record(main_book, 1, d4.lo, d4.hi);
  BookKey e4 = key_after("e2e4");
  BOOK_HIT rebuilt = find_book_record(main_book, 1, e4.lo, e4.hi);
  if (c.used) {
    EXPECT_EQ(used.count, 7);
    EXPECT_EQ(rebuilt.count, 0);
    EXPECT_EQ(dir_.read("opening.bin"), bytes);
  } else {
    EXPECT_EQ(used.count, 0);
    EXPECT_EQ(rebuilt.count, 1);
    Image img = image();
    EXPECT_EQ(img.major, 3);
    EXPECT_NE(img.find(e4), nullptr);
  }
  EXPECT_NE(log_text().find(c.logged), std::string::npos) << log_text();
}

INSTANTIATE_TEST_SUITE_P(Cases, PresentImage,
                         ::testing::Values(ImageCase{"OtherMinorIsUsed", true},
                                           ImageCase{"OtherMajorIsRebuilt", false, 4, 0, 1, 1, 0, 0, false,
                                                     "binary book has older version 4.99"},
                                           ImageCase{"OlderThanTheTextIsRebuilt", false, 3, 0, 1, 1, 0, 0, true,
                                                     "binary book is older"},
                                           ImageCase{"NegativeCountIsRebuilt", false, 3, -1, 2, 1},
                                           ImageCase{"CountsBeyondTheFileAreRebuilt", false, 3, 0x7fffffff, 1, 1},
                                           ImageCase{"SideTwoIsRebuilt", false, 3, 0, 1, 2},
                                           ImageCase{"SidesAgainstTheCountsAreRebuilt", false, 3, 1, 0, 1},
                                           ImageCase{"ExtraRecordIsRebuilt", false, 3, 0, 1, 1, 1},
                                           ImageCase{"TruncatedIsRebuilt", false, 3, 0, 1, 1, 0, 5},
                                           ImageCase{"HeaderCutIsRebuilt", false, 3, 0, 1, 1, 0, 20}),
                         [](const ::testing::TestParamInfo<ImageCase>& p) { return std::string(p.param.name); });

// A text whose time lies ahead of the clock is converted, and its new image is used.
TEST_F(BookTest, TextFromTheFutureIsConvertedAndUsed) {
  dir_.write("opening.bok", "e2e4\n");
  fs::last_write_time(dir_.path / "opening.bok", fs::file_time_type::clock::now() + std::chrono::hours(1));
  open_book("opening.bok");
  EXPECT_EQ(swbook, 1);
  BookKey e4 = key_after("e2e4");
  EXPECT_EQ(find_book_record(main_book, 1, e4.lo, e4.hi).count, 1);
}

// A current image is read again as it is, not converted anew.
TEST_F(BookTest, CurrentImageIsNotConvertedAgain) {
  dir_.write("opening.bok", "e2e4 e7e5\n");
  open_book("opening.bok");
  auto written = fs::last_write_time(dir_.path / "opening.bin");
  messages_.clear();
  open_book("opening.bok");
  EXPECT_EQ(fs::last_write_time(dir_.path / "opening.bin"), written);
  EXPECT_EQ(std::count(messages_.begin(), messages_.end(), "Binaer-Version des Eroeffnungsbuches wird geschrieben"), 0);
  EXPECT_EQ(swbook, 1);
}

// The writer gives every entry of a long chain and warns from the 200th on; the reader's
// lookup never runs past a side's last record.
TEST_F(BookTest, LongChainsAreWrittenWhole) {
  ASSERT_TRUE(alloc_book_chains());
  lincount = 3;
  BOOK_ENTRY* last = nullptr;
  for (uint32_t k = 0; k < 210; k++) {
    last = add_ascii_entry(last, (k << 14) | 5, k, 1);
    ASSERT_NE(last, nullptr);
    if (k == 0) book_chains[0][5] = last;
  }
  std::snprintf(book_text_name, sizeof book_text_name, "none.bok");
  std::snprintf(book_image_file, sizeof book_image_file, "many.bin");
  write_binary_book();
  release_book_chains();
  Image img = parse_image(dir_.read("many.bin"));
  EXPECT_EQ(img.lite, 210);
  EXPECT_EQ(img.dark, 0);
  EXPECT_EQ(img.records.size(), 210u);
  EXPECT_NE(log_text().find("cnt >= 200, LITE, i= 5\n"), std::string::npos);
  ASSERT_EQ(read_binary_book(std::fopen("many.bin", "rb"), logfile), 0);
  EXPECT_EQ(find_book_record(main_book, 0, (209u << 14) | 5, 209).count, 1);
  EXPECT_EQ(find_book_record(main_book, 0, (209u << 14) | 5, 209).lino, 3);
  EXPECT_EQ(find_book_record(main_book, 0, (300u << 14) | 5, 300).count, 0);
  EXPECT_EQ(find_book_record(main_book, 1, 5, 0).count, 0);
}

// The image is written beside and then renamed: when that fails, the old image stays.
TEST_F(BookTest, FailedWriteKeepsTheOldImage) {
  convert("e2e4\n");
  std::string old = dir_.read("opening.bin");
  fs::create_directory(dir_.path / ("opening.bin." + std::to_string(getpid()) + ".tmp"));
  std::string log = convert("d2d4\n");
  EXPECT_EQ(dir_.read("opening.bin"), old);
  EXPECT_NE(log_text().find("can't open opening.bin for write!"), std::string::npos);
}

TEST_F(BookTest, SuccessfulWriteLeavesNoTemporaryFile) {
  convert("e2e4\n");
  for (const auto& e : fs::directory_iterator(dir_.path))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();
}

// The switch book goes on only when a main book was really loaded.
TEST_F(BookTest, BookStaysOffWhenItsImageCannotBeWritten) {
  dir_.write("opening.bok", "e2e4\n");
  fs::create_directory(dir_.path / ("opening.bin." + std::to_string(getpid()) + ".tmp"));
  swbook = 1;
  open_book("opening.bok");
  EXPECT_EQ(swbook, 0);
  EXPECT_NE(log_text().find("konnte BinBook nicht oeffnen!"), std::string::npos);
  EXPECT_EQ(book_limit, NO_BOOK_LIMIT);
}

TEST_F(BookTest, BookStaysOffWhenOnlyARefusedImageRemains) {
  dir_.write("opening.bok", "e2e4\n");
  dir_.write("opening.bin", image_bytes(4, 0, 6272, 0, 0, {}));
  fs::create_directory(dir_.path / ("opening.bin." + std::to_string(getpid()) + ".tmp"));
  swbook = 1;
  open_book("opening.bok");
  EXPECT_EQ(swbook, 0);
  EXPECT_FALSE(book_loaded(main_book));
}

TEST_F(BookTest, MissingBookIsReported) {
  swbook = 1;
  open_book("nirgends.bok");
  EXPECT_EQ(swbook, 0);
  EXPECT_NE(std::find(messages_.begin(), messages_.end(), "kein Eroeffnungsbuch (nirgends.bok) gefunden!"),
            messages_.end());
  EXPECT_NE(log_text().find("kein ASCII-Turnierbuch gefunden, macht nix\nkein bin.Turnierbuch gefunden!\n"),
            std::string::npos);
}

TEST_F(BookTest, CommentsOnlyBookIsNeverConsulted) {
  dir_.write("opening.bok", "; leer\n");
  open_book("opening.bok");
  EXPECT_EQ(swbook, 1);
  EXPECT_EQ(book_limit, 32767);
}

// The tournament book is read first, and its smallest material stays out of the main image.
TEST_F(BookTest, TournamentBookComesFirst) {
  dir_.write("turnier.bok", "e2e4 d7d5 e4d5\n");
  dir_.write("opening.bok", "d2d4\n");
  open_book("opening.bok");
  ASSERT_TRUE(book_loaded(tournament_book));
  BookKey capture = key_after("e2e4 d7d5 e4d5");
  EXPECT_EQ(find_book_record(tournament_book, capture.side, capture.lo, capture.hi).count, 1);
  EXPECT_EQ(parse_image(dir_.read("turnier.bin")).min_mbtot, 6208);
  EXPECT_EQ(image().min_mbtot, 6272);
  EXPECT_EQ(book_limit, 6272);
  BookKey d4 = key_after("d2d4");
  EXPECT_EQ(find_book_record(main_book, d4.side, d4.lo, d4.hi).count, 1);
  EXPECT_EQ(find_book_record(tournament_book, d4.side, d4.lo, d4.hi).count, 0);
}

// Repair mode copies the main book only, and never onto the book it reads.
TEST_F(BookTest, RepairCopyIsTheMainBooks) {
  swrepairbook = 1;
  dir_.write("turnier.bok", "e2e4  e7e5\n");
  dir_.write("opening.bok", "d2d4  d7d5\n");
  open_book("opening.bok");
  EXPECT_EQ(dir_.read("repair.bok"), "d2d4 d7d5\n");
  open_book("opening.bok");  // the main image is current, the tournament book is converted again
  EXPECT_EQ(dir_.read("repair.bok"), "d2d4 d7d5\n");
}

TEST_F(BookTest, RepairModeReadsItsOwnCopyWithoutWritingIt) {
  swrepairbook = 1;
  dir_.write("repair.bok", "d2d4  d7d5\n");
  open_book("repair.bok");
  EXPECT_EQ(dir_.read("repair.bok"), "d2d4  d7d5\n");
  EXPECT_EQ(swbook, 1);
  BookKey d5 = key_after("d2d4 d7d5");
  EXPECT_EQ(find_book_record(main_book, d5.side, d5.lo, d5.hi).count, 1);
}

// A text named like an image is not overwritten by its image.
TEST_F(BookTest, TextNamedBinKeepsItsText) {
  dir_.write("book.bin", "e2e4\n");
  open_book("book.bin");
  EXPECT_EQ(dir_.read("book.bin"), "e2e4\n");
  EXPECT_TRUE(dir_.has("book.bin.bin"));
  EXPECT_EQ(swbook, 1);
}

}  // namespace
