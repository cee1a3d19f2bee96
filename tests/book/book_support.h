// The book modules in the test process: a scratch working directory that holds the fixture
// books each test writes, the main log and the messages captured, positions and their keys
// taken from the game-level move interface, and a reader of book images of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/types.h"
#include "process_driver.h"
#include "scripted_input.h"

// A position key with the side to move in the position.
struct BookKey {
  int side;
  uint32_t lo, hi;
};

// The keys after each move of a coordinate move list ("e2e4 e7e5 e1g1 e7e8q") from the start
// position, taken from zugliste_keys; the test fails on a move that is not legal.
std::vector<BookKey> keys_of(const std::string& moves);
// The key after the whole list.
BookKey key_after(const std::string& moves);

// A hash-book record.
struct HashRecord {
  uint32_t lo, hi;
  int value;
};
// The record of the position after the moves.
HashRecord after(const std::string& moves, int value);
// Writes a hash-book file: the records sorted by key, high word first, both unsigned, and
// extra bytes after them.
void write_hash_file(const TempDir& dir, const std::string& name, std::vector<HashRecord> records, int extra = 0);

// A parsed book image.
struct ImageRecord {
  uint32_t lo, hi, lino;
  int count, side;
};
struct Image {
  bool ok = false;  // at least a whole header
  int major = 0, minor = 0, min_mbtot = 0;
  int32_t lite = 0, dark = 0;
  std::vector<ImageRecord> records;
  size_t size = 0;
  // The record of a key, or null.
  const ImageRecord* find(const BookKey& k) const;
};
Image parse_image(const std::string& bytes);
// Bytes of an image with this header and these records, little-endian.
std::string image_bytes(int major, int minor, int least, int32_t lite, int32_t dark,
                        const std::vector<ImageRecord>& records);

// Empty when the build wrote the book and the key files into the program directory, else why
// not (the tests of the shipped book skip then).
std::string missing_shipped_book();

class BookTest : public ::testing::Test {
 public:
  std::vector<std::string> messages_;        // the messages shown
  std::vector<std::vector<MOVE>> listings_;  // the book-move displays shown

 protected:
  void SetUp() override;
  void TearDown() override;
  // The main log so far.
  std::string log_text() const;
  // Writes the text as opening.bok and converts it with read_ascii_book; the log of the read.
  std::string convert(const std::string& text, bool repair = false);
  // The image opening.bin as written.
  Image image() const { return parse_image(dir_.read("opening.bin")); }
  // Starts the game record at the start position and plays the moves as the game driver does.
  void play_game(const std::string& moves);
  // Answers for the prompts, read through the command file.
  void answer(const std::string& lines);

  TempDir dir_;
  FILE* log_ = nullptr;

 private:
  std::string old_dir_;
  std::optional<ScriptedInput> answers_;
};
