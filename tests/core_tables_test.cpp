// Engine tables: position keys, lines, ray order, and the search board of the start position.
#include <gtest/gtest.h>

#include "base/game_record.h"
#include "board/board.h"
#include "board/engine_tables.h"
#include "board/game_moves.h"
#include "engine_test_support.h"

namespace {

// Compares the engine's precomputed tables and the search board built by init_db with known
// values. Tests that need only the tables call engine_init, the others set up a position first.
// The helpers join the two halves of a key, turn square names into numbers or bit sets, and follow
// a ray table from target to target.
uint64_t key_of(int code, int sq) { return (uint64_t(hashmuster[code][sq].hi) << 32) | hashmuster[code][sq].lo; }
int sq(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }
BITBOARD squares(std::initializer_list<const char*> names) {
  BITBOARD b = 0;
  for (const char* n : names) b |= sq_bit(sq(n));
  return b;
}

// Fixed values catch a table that is filled differently, which a test of the key arithmetic alone
// would not notice.
TEST(Keys, CheckValues) {
  engine_init();
  EXPECT_EQ(key_of(1, sq("a1")), 0x039b11bf4890d6a4ull);
  EXPECT_EQ(key_of(1, sq("b1")), 0x37539b8aa7e3a104ull);
  EXPECT_EQ(key_of(6, sq("e1")), 0xd0e68e198ffb7c8eull);
  EXPECT_EQ(key_of(12, sq("e8")), 0x290cf26e7fafe619ull);
  EXPECT_EQ(key_of(12, sq("h8")), 0x15b45cd59475361bull);
}

TEST(Keys, StartPositionAndAfterE4) {
  setup_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  EXPECT_EQ(node->key_hi, 0x5fbbdb2cu);
  EXPECT_EQ(node->key_lo, 0x3856db87u);
  uint64_t start = node_key();
  MOVE e4 = find_move("e2e4");
  ASSERT_NE(e4, 0u);
  // update_board changes the game position; init_db then builds the search board from it, and only
  // then does node_key give the new key.
  update_board(e4);
  init_db();
  EXPECT_EQ(node_key(), start ^ key_of(WPAWN, sq("e2")) ^ key_of(WPAWN, sq("e4")));
  // Side to move, castling and en passant are not in the key.
  uint64_t k = node_key();
  board.rbtm = WHITE;
  board.castling = 0;
  board.ep = NO_EP;
  init_db();
  EXPECT_EQ(node_key(), k);
}

// Neither given square is in any result. beyond is directed and starts behind its second square,
// so d4 and e5 give f6 to h8. Squares on no common line, such as a1 and c2, give an empty set.
TEST(Lines, BetweenBeyondAndThrough) {
  engine_init();
  EXPECT_EQ(between(sq("a1"), sq("h8")), squares({"b2", "c3", "d4", "e5", "f6", "g7"}));
  EXPECT_EQ(beyond(sq("d4"), sq("e5")), squares({"f6", "g7", "h8"}));
  EXPECT_EQ(line_through(sq("d4"), sq("e5")), squares({"a1", "b2", "c3", "f6", "g7", "h8"}));
  EXPECT_EQ(between(sq("a1"), sq("c2")), 0u);
  EXPECT_EQ(beyond(sq("a1"), sq("c2")), 0u);
  EXPECT_EQ(line_through(sq("a1"), sq("c2")), 0u);
  EXPECT_EQ(between(sq("e1"), sq("e8")), squares({"e2", "e3", "e4", "e5", "e6", "e7"}));
}

// Targets of a man on an empty board, in walk order.
std::vector<int> walk(PIECE code, int from) {
  std::vector<int> out;
  // The table is indexed by square: the entry of the origin leads to the first target, and a link
  // back to the origin ends the walk.
  const RAY_STEP* r = ray_of[code][from];
  for (int t = r[from].next_if_empty; t != from; t = r[t].next_if_empty) out.push_back(t);
  return out;
}

TEST(Rays, DirectionsComeInTheirFixedOrder) {
  engine_init();
  EXPECT_EQ(walk(WKNIGHT, sq("a1")), (std::vector<int>{sq("b3"), sq("c2")}));
  // The rook goes up the file first, a2 to a8 at indices 0 to 6, and then along the rank from b1
  // at index 7.
  std::vector<int> rook = walk(BROOK, sq("a1"));
  ASSERT_EQ(rook.size(), 14u);
  EXPECT_EQ(rook[0], sq("a2"));
  EXPECT_EQ(rook[6], sq("a8"));
  EXPECT_EQ(rook[7], sq("b1"));
  // Pawn rays hold only the capture squares, so a pawn on the a-file has one target.
  EXPECT_EQ(walk(WPAWN, sq("e4")), (std::vector<int>{sq("d5"), sq("f5")}));
  EXPECT_EQ(walk(BPAWN, sq("a5")), (std::vector<int>{sq("b4")}));
  EXPECT_EQ(walk(WQUEEN, sq("d4")).size(), 27u);
}

TEST(SearchBoard, StartPosition) {
  setup_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  // Each side counts 8 * 64 + 4 * 256 + 2 * 416 + 768 = 3136, kings left out; both sides together
  // make 6272.
  EXPECT_EQ(mat_sum, 6272);
  EXPECT_EQ(mat_balance, 0);
  EXPECT_EQ(men_count, 32);
  // attack_map gives the squares of the men that attack a square, own men included: e1 is covered
  // by White's queen on d1.
  EXPECT_EQ(attack_map[sq("f3")], squares({"e2", "g2", "g1"}));
  EXPECT_EQ(attack_map[sq("e1")], squares({"d1"}));
  EXPECT_EQ(kingsq[0], sq("e1"));
  EXPECT_EQ(kingsq[1], sq("e8"));
}

TEST(SearchBoard, EightKnightsCountOnlySevenInTheSignature) {
  setup_fen("NNNNNNNN/8/8/8/8/8/8/K1k5 w - - 0 1");
  EXPECT_EQ(men_count, 9);
  // The count has three bits and stops at 7. The balance is then 7 * 256, and men_count is seven
  // knights and two kings, while the bit board still holds all eight knights.
  EXPECT_EQ((node->matbal >> 7) & 7, 7u);
  EXPECT_EQ(mat_balance, 7 * 256);
  EXPECT_EQ(count_bits(tploc[WKNIGHT]), 8);
}

}  // namespace
