/*
 * Makes the input of the book tool tests and reads back what the tools write. Foreign books are
 * built from a move tree, each node becoming a two-byte record, while random games come out both
 * as SAN for PGN text and as coordinate moves for looking up keys. The fixture answers the
 * builder's prompts, runs it, and finds a position's value in the resulting files. Board, game
 * record, hooks and autoplay state are globals, so the fixture resets hooks and autoplay before
 * and after each test, and random_game leaves a new record behind.
 */
#include "book_tools_support.h"

#include <ostream>

#include "autoplay.h"
#include "base/game_record.h"
#include "base/move_text.h"
#include "board/board.h"
#include "files/pgn_reader.h"
#include "game_support.h"
#include "hashbook_builder.h"
#include "input/move_entry.h"
#include "shared/edition_hooks.h"
#include "shared/game_state.h"

namespace {

// The caller keeps at + bytes within the string. Without the unsigned char cast a byte such as
// 0xFF could be sign-extended and overwrite the higher bits.
uint32_t get_le(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int k = bytes - 1; k >= 0; k--) v = (v << 8) | static_cast<unsigned char>(b[at + size_t(k)]);
  return v;
}

// The weight class (bits 7-6 of the second byte) of a weight, by the formats' tables.
int weight_class(Foreign kind, int weight) {
  struct Row {
    int cls, fbk, genius, chessmaster;
  };
  // The same weight means different classes: 10 is class 1 for FBK, 0 for Genius and 2 for
  // Chessmaster.
  static constexpr Row rows[] = {{3, 1, 1, 100}, {2, -1, 100, 10}, {1, 10, -1, 1}, {0, 100, 10, -1}};
  for (const Row& r : rows) {
    int w = kind == Foreign::FBK ? r.fbk : kind == Foreign::GENIUS ? r.genius : r.chessmaster;
    if (w == weight) return r.cls;
  }
  // ADD_FAILURE because FAIL cannot be used in a function that returns a value; the test goes on
  // with class 0.
  ADD_FAILURE() << "no weight class for " << weight;
  return 0;
}

// A square's byte: file in bits 0-2, the format's row in bits 3-5.
int square_bits(Foreign kind, char file, char rank) {
  int f = file - 'a', r = rank - '1';  // r: rank 1 = 0
  // For e2, f is 4 and r is 1: Genius counts rows from rank 8 and gets 4 + 6 * 8 = 52, the others
  // 4 + 8 = 12.
  int row = kind == Foreign::GENIUS ? 7 - r : r;
  return f | (row << 3);
}

// Depth first: a move, then all its replies, then its next alternative. The flags of each record
// let a reader rebuild the tree from this order.
void encode(Foreign kind, const std::vector<BookNode>& nodes, std::string& out) {
  for (size_t i = 0; i < nodes.size(); i++) {
    const BookNode& n = nodes[i];
    out += foreign_record(kind, n.move, n.weight, i + 1 < nodes.size(), n.children.empty());
    encode(kind, n.children, out);
  }
}

}  // namespace

// Records are 12 bytes, and a shorter rest is ignored. The last field is signed, so FF FF reads as
// -1.
std::vector<HashFileRecord> read_hash_records(const std::string& bytes) {
  std::vector<HashFileRecord> out;
  for (size_t at = 0; at + 12 <= bytes.size(); at += 12)
    out.push_back({get_le(bytes, at, 4), get_le(bytes, at + 4, 4), int(get_le(bytes, at + 8, 1)),
                   int(get_le(bytes, at + 9, 1)), int(int16_t(get_le(bytes, at + 10, 2)))});
  return out;
}

void PrintTo(const ForeignCase& c, std::ostream* os) { *os << c.name; }

// Squares fill bits 0-5, leaving the top two for flags and weight. FBK e2e4 with weight 1, last
// and without replies, gives 0xCC 0xDC. A promotion letter is ignored.
std::string foreign_record(Foreign kind, const std::string& move, int weight, bool more, bool leaf) {
  int b0 = square_bits(kind, move[0], move[1]), b1 = square_bits(kind, move[2], move[3]);
  bool flag = kind == Foreign::FBK ? !more : more;  // fbk: a clear flag says another move follows
  if (flag) b0 |= 0x40;
  if (leaf) b0 |= 0x80;
  b1 |= weight_class(kind, weight) << 6;
  return std::string{char(b0), char(b1)};
}

std::string foreign_book(Foreign kind, const std::vector<BookNode>& tree) {
  std::string out = kind == Foreign::GENIUS ? std::string("\xAA\x55") : kind == Foreign::CHESSMASTER ? "UGWS" : "";
  encode(kind, tree, out);
  return out;
}

std::string pgn_game(const std::vector<std::string>& san, const std::string& result, int round,
                     const std::string& extra_tags) {
  std::string t = "[Event \"e\"]\n[Site \"s\"]\n[Date \"2024.01.02\"]\n[Round \"" + std::to_string(round) +
                  "\"]\n[White \"w\"]\n[Black \"b\"]\n[Result \"" + result + "\"]\n" + extra_tags + "\n";
  std::string line;
  for (size_t i = 0; i < san.size(); i++) {
    if (i % 2 == 0) line += std::to_string(i / 2 + 1) + ". ";
    line += san[i] + " ";
    // Breaks only after a whole move, so a line may run slightly over 70.
    if (line.size() > 70) {
      t += line + "\n";
      line.clear();
    }
  }
  return t + line + result + "\n\n";
}

std::string TestGame::moves(size_t n) const {
  std::string out;
  for (size_t i = 0; i < n && i < coords.size(); i++) out += (i ? " " : "") + coords[i];
  return out;
}

// plies includes the opening: 40 with 4 opening moves leaves 36 random ones. The moves must be
// copied out before the closing new_record; they stand at 1 to game_end - 1.
TestGame random_game(int plies, unsigned seed, const std::vector<std::string>& opening) {
  new_record();
  for (const std::string& m : opening) EXPECT_TRUE(play(m)) << m;
  play_random(plies - int(opening.size()), seed);
  TestGame g;
  g.san = record_san();
  for (int i = 1; i < game_end; i++) {
    char text[6];
    coord_text(game_moves[i], text);
    g.coords.push_back(text);
  }
  new_record();
  return g;
}

void BookToolsTest::SetUp() {
  BookTest::SetUp();
  set_initial_position();
  start_board = board;
  promotion_prompt_off = 0;
  reset_edition_hooks();
  autoplay = AUTOPLAY_STATE{};
}

void BookToolsTest::TearDown() {
  reset_edition_hooks();
  autoplay = AUTOPLAY_STATE{};
  promotion_prompt_off = 0;
  BookTest::TearDown();
}

void BookToolsTest::build(const std::string& answers) {
  answer(answers);
  make_hashbook();
}

std::vector<HashFileRecord> BookToolsTest::records(const std::string& file) const {
  return read_hash_records(dir_.read(file));
}

// The side to move picks the file, so after "e2e4" it is Black's, ".hbd".
int BookToolsTest::value(const std::string& book, const std::string& moves) const {
  BookKey k = key_after(moves);
  for (const HashFileRecord& r : records(book + (k.side == WHITE ? ".hbl" : ".hbd")))
    if (r.lo == k.lo && r.hi == k.hi) return r.value;
  return NOT_IN_BOOK;
}

std::string BookToolsTest::shown() const {
  std::string s;
  for (const std::string& m : messages_) s += m + "|";
  return s;
}
