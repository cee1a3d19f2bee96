// The older edition's book tools in the test process: the book tests' scratch directory, log,
// messages and typed answers; hash-book files read back; PGN texts; and an encoder of foreign
// books of its own, written from the formats' tables.
#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "book_support.h"

// A record of a hash-book file as it stands on disk.
struct HashFileRecord {
  uint32_t lo, hi;
  int cec, filler, value;
};
std::vector<HashFileRecord> read_hash_records(const std::string& bytes);

constexpr int NOT_IN_BOOK = INT_MIN;

// The foreign formats.
enum class Foreign { FBK, GENIUS, CHESSMASTER };
struct ForeignCase {
  Foreign kind;
  const char* name;       // the format's name in test names
  const char* extension;  // of the book file
};
void PrintTo(const ForeignCase& c, std::ostream* os);

// A move of a book tree, its weight (1, -1, 10 or 100) and the moves that follow it.
struct BookNode {
  std::string move;  // coordinates, "e2e4"
  int weight;
  std::vector<BookNode> children;
};
// One 2-byte record: the move's squares, whether another move follows at the same depth, whether
// the move ends its line, and the weight class of the weight.
std::string foreign_record(Foreign kind, const std::string& move, int weight, bool more, bool leaf);
// The whole book: the header, then the tree depth first.
std::string foreign_book(Foreign kind, const std::vector<BookNode>& tree);

// A PGN game with the roster tags and this result; san holds the moves in order.
std::string pgn_game(const std::vector<std::string>& san, const std::string& result, int round = 1,
                     const std::string& extra_tags = "");
// A game of random legal moves from the start (seeded), after the given opening moves; it is
// shorter when it meets a mate or stalemate.
struct TestGame {
  std::vector<std::string> san;     // "Nf3"
  std::vector<std::string> coords;  // "g1f3", "e7e8q"
  // The first n moves in coordinates, joined by blanks.
  std::string moves(size_t n) const;
};
TestGame random_game(int plies, unsigned seed, const std::vector<std::string>& opening = {});

class BookToolsTest : public BookTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs make_hashbook with these typed answers.
  void build(const std::string& answers);
  // The records of the hash-book file, e.g. "hb.hbd".
  std::vector<HashFileRecord> records(const std::string& file) const;
  // The value of the position after the moves in the pair "book" (the file of its side), or
  // NOT_IN_BOOK.
  int value(const std::string& book, const std::string& moves) const;
  // Messages shown, joined with '|'.
  std::string shown() const;
};
