// Make and unmake, the generators, the exchange value, evasions, checks and the game moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "base/game_record.h"
#include "base/move_text.h"
#include "board/board.h"
#include "board/board_check.h"
#include "board/game_moves.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "board/search_data.h"
#include "board/see.h"
#include "engine_test_support.h"

namespace {

// Checks the move code against positions given as FEN, with squares numbered from a1 = 0 to h8 =
// 63. The tests share the engine's globals: board is the game position, from which init_db builds
// the search board, and generators append to movelist at jntw. A test that generates moves
// therefore sets jntw back, and each update_db is paired with a downdate_db. Game moves take
// another path, through zugliste and update_board.
int sq(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

std::string text(MOVE m) {
  // Room for five characters, as in "a7a8q", and the terminator.
  char t[6];
  coord_text(m, t);
  return t;
}

// Plays moves given in coordinates on the game position.
void play(std::initializer_list<const char*> moves) {
  for (const char* m : moves) {
    // The list is made anew for each move and starts at index 1; entries marked MV_BAD are illegal
    // and passed over.
    gen_game_moves();
    MOVE found = 0;
    for (int i = 1; i < zugliste_len; i++)
      if (!(zugliste[i] & MV_BAD) && text(zugliste[i]) == m) found = zugliste[i];
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with the
    // moves played so far.
    ASSERT_NE(found, 0u) << m;
    init_db();
    update_board(found);
  }
  // Brings the search board to the position after the last move, so tests may use it directly.
  init_db();
}

// The moves that a generator call appends, as texts in their order.
template <class F>
std::vector<std::string> generated(F gen) {
  // jntw is the next free slot of movelist. Setting it back afterwards drops the generated moves,
  // so the next call starts at the same place.
  int first = jntw;
  gen();
  std::vector<std::string> out;
  for (int i = first; i < jntw; i++) out.push_back(text(movelist[i]));
  jntw = first;
  return out;
}

// After e2-e4 no black pawn stands on d4 or f4, so no target is set although the pawn moved two
// squares. After f7-f5 the white pawn on e5 stands beside it, and f6 becomes the target.
TEST(Make, EnPassantTargetOnlyBesideAnEnemyPawn) {
  setup_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  play({"e2e4"});
  EXPECT_EQ(board.ep, NO_EP);
  play({"d7d5", "e4e5", "f7f5"});
  EXPECT_EQ(board.ep, sq("f6"));
}

struct RightsCase {
  const char* fen;
  const char* move;
  int rights_after;
};
void PrintTo(const RightsCase& c, std::ostream* out) { *out << c.move << " in " << c.fen; }
class MakeRights : public ::testing::TestWithParam<RightsCase> {};
TEST_P(MakeRights, ClearsTheRightItTouches) {
  setup_fen(GetParam().fen);
  play({GetParam().move});
  EXPECT_EQ(board.castling, GetParam().rights_after);
}
// The bits are 1 and 2 for White's short and long castling, 4 and 8 for Black's. All start set, as
// 15. A rook that captures a rook clears a right on both sides: a1a8 removes 2 and 8 and leaves 5,
// h8h1 removes 4 and 1 and leaves 10. A king move removes both rights of its side.
INSTANTIATE_TEST_SUITE_P(Cases, MakeRights,
                         ::testing::Values(RightsCase{"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1h5", 14},
                                           RightsCase{"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a8", 5},
                                           RightsCase{"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", 12},
                                           RightsCase{"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", 3},
                                           RightsCase{"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "h8h1", 10}));

// From depth 10 the queen promotion leaves 9, the normal cost of one ply, and the knight promotion
// leaves 7.
TEST(Make, UnderpromotionCostsTwoMorePlies) {
  setup_fen("8/P6k/8/8/8/8/8/K7 w - - 0 1");
  node->depth = 10;
  for (const char* m : {"a7a8q", "a7a8n"}) {
    MOVE w = find_move(m);
    ASSERT_NE(w, 0u) << m;
    mvi[0] = 0;
    ASSERT_EQ(update_db(&w), 1);
    // Must be read before downdate_db, which returns to the parent node.
    int d = node->depth;
    downdate_db(w);
    EXPECT_EQ(d, std::string(m) == "a7a8q" ? 9 : 7) << m;
  }
}

TEST(Make, IllegalMoveIsMarkedAndTakenBackExactly) {
  setup_fen("4k3/8/8/8/8/8/4r3/4K3 w - - 0 1");
  MOVE m = find_move("e1d2");  // stays on the rook's rank
  ASSERT_NE(m, 0u);
  int ply = jntk;
  // A result of 0 means that the own king is left in check, but the move has still been made and
  // jntk has grown. The caller must take it back with downdate_db just like a legal one.
  EXPECT_EQ(update_db(&m), 0);
  EXPECT_TRUE(m & MV_BAD);
  EXPECT_EQ(jntk, ply + 1);
  downdate_db(m);
  EXPECT_EQ(jntk, ply);
  EXPECT_EQ(search_board_difference(), "");
}

// The key stays the same because the side to move is not part of it. A null move has no move word,
// so it is taken back with 0.
TEST(Make, NullMoveIsTakenBack) {
  setup_fen("4k3/8/8/8/8/8/3r4/4K3 b - - 0 1");
  int side = jntm, free = jntw;
  uint64_t key = node_key();
  make_null_move();
  EXPECT_EQ(jntm, 1 - side);
  EXPECT_EQ(node_key(), key);
  downdate_db(0);
  EXPECT_EQ(jntm, side);
  EXPECT_EQ(jntw, free);
  EXPECT_EQ(jntk, 0);
  EXPECT_EQ(search_board_difference(), "");
}

// The vectors are compared in order, so the same twenty moves in another order fail: knight moves
// first, then single pawn steps, then double steps, each group from the a-file on.
TEST(Generation, StartPositionOrder) {
  setup_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  std::vector<std::string> moves = generated([] { gen_moves_from(tmloc[jntm]); });
  std::vector<std::string> expected = {"b1a3", "b1c3", "g1f3", "g1h3", "a2a3", "b2b3", "c2c3",
                                       "d2d3", "e2e3", "f2f3", "g2g3", "h2h3", "a2a4", "b2b4",
                                       "c2c4", "d2d4", "e2e4", "f2f4", "g2g4", "h2h4"};
  EXPECT_EQ(moves, expected);
}

TEST(Generation, PromotionGivesFourMovesQueenFirst) {
  setup_fen("1r5k/P7/8/8/8/8/8/K7 w - - 0 1");
  int first = jntw;
  // The argument limits the origin squares, so only the pawn's moves are generated. mvorder runs
  // parallel to movelist and holds the ordering value of the move at the same index.
  gen_moves_from(tploc[WPAWN]);
  std::vector<std::string> moves;
  for (int i = first; i < jntw; i++) moves.push_back(text(movelist[i]));
  EXPECT_EQ(moves, (std::vector<std::string>{"a7a8q", "a7a8r", "a7a8n", "a7a8b", "a7b8q", "a7b8r", "a7b8n", "a7b8b"}));
  // a8 is covered by the rook: all four keep the negative exchange value.
  for (int i = first; i < first + 4; i++) EXPECT_EQ(mvorder[i], -64);
  // b8 takes the rook for nothing: rook value plus the piece gained.
  EXPECT_EQ(mvorder[first + 4], 416 + 768);
  // The fifth move promotes to a queen, 416 + 768 = 1184; the sixth promotes to a rook and scores
  // 416 + 416 = 832.
  EXPECT_EQ(mvorder[first + 5], 416 + 416);
  jntw = first;
}

TEST(Generation, EnPassantScoresAPawn) {
  setup_fen("4k3/8/8/2PpP3/8/8/8/4K2q w - d6 0 1");
  int first = jntw;
  gen_moves_from(tploc[WPAWN]);
  int found = 0;
  for (int i = first; i < jntw; i++)
    if ((movelist[i] & 0x1ff) == 0x117) {
      EXPECT_EQ(mvorder[i], 64);
      found++;
    }
  // The pawns on c5 and e5 can both capture on d6, and each capture must score the pawn's 64.
  EXPECT_EQ(found, 2);
  jntw = first;
}

TEST(Generation, NoCastlingThroughAnAttackedSquare) {
  setup_fen("4k3/8/8/8/8/8/5r2/R3K2R w KQ - 0 1");
  // gen_castling relies on occupied, so it must be filled from the men of both sides after each
  // new position.
  occupied = tmloc[0] | tmloc[1];
  EXPECT_EQ(generated(gen_castling), (std::vector<std::string>{"e1c1"}));  // f1 is attacked
  setup_fen("4k3/8/8/8/8/8/1r6/R3K2R w KQ - 0 1");
  occupied = tmloc[0] | tmloc[1];
  EXPECT_EQ(generated(gen_castling), (std::vector<std::string>{"e1g1", "e1c1"}));  // b1 may be attacked
  // Here the attacked square is g1, where the king would land, so only the long side remains.
  setup_fen("4k3/8/8/8/8/8/6r1/R3K2R w KQ - 0 1");
  occupied = tmloc[0] | tmloc[1];
  EXPECT_EQ(generated(gen_castling), (std::vector<std::string>{"e1c1"}));
}

struct SeeCase {
  const char* fen;
  const char* move;
  int value;
};
void PrintTo(const SeeCase& c, std::ostream* out) { *out << c.move << " in " << c.fen; }
class Exchange : public ::testing::TestWithParam<SeeCase> {};
TEST_P(Exchange, Value) {
  setup_fen(GetParam().fen);
  const char* m = GetParam().move;
  // sq reads just two characters, so m + 2 gives the target square: "b1c3" is read as b1 and c3.
  EXPECT_EQ(see(jntm == WHITE, sq(m), sq(m + 2)), GetParam().value) << m;
}
// The values follow from pawn 64, knight 256, rook 416, queen 768 and king 6336. PxN, PxP gives
// 256 - 64 = 192, and QxP, PxQ gives 64 - 768 = -704. The king has a value too, so moving it onto
// a covered square shows as a huge loss instead of needing a rule of its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, Exchange,
    ::testing::Values(SeeCase{"4k3/8/8/8/8/8/8/1N2K3 w - - 0 1", "b1c3", 0},           // nobody attacks c3
                      SeeCase{"4k3/8/3p4/8/8/8/8/1N2K3 w - - 0 1", "b1c3", 0},         // still quiet
                      SeeCase{"4k3/8/8/3p4/8/8/8/1N2K3 w - - 0 1", "b1c3", 0},
                      SeeCase{"4k3/8/8/8/3p4/8/8/1N2K3 w - - 0 1", "b1c3", -256},      // pawn d4 covers c3
                      SeeCase{"4k3/8/2p5/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", 192},     // PxN, PxP
                      SeeCase{"4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", -704},     // QxP, PxQ
                      SeeCase{"8/8/8/4k3/3P4/8/8/4K3 b - - 0 1", "e5d4", 64},          // an undefended pawn
                      SeeCase{"8/8/8/3pk3/8/2B5/8/4K3 b - - 0 1", "e5d4", -6336},      // into the bishop's line
                      SeeCase{"8/8/8/4k3/3P4/2B5/8/4K3 b - - 0 1", "e5d4", 64 - 6336},  // king takes a defended pawn
                      SeeCase{"4k3/8/8/3r4/8/8/3R4/3RK3 w - - 0 1", "d2d5", 416}));    // x-ray behind the rook

TEST(Evasions, DoubleCheckGivesOnlyKingMoves) {
  setup_fen("4k3/8/8/8/8/5n2/8/R3K2r w - - 0 1");  // knight f3 and rook h1 check
  std::vector<std::string> ev = generated(gen_evasions);
  for (const std::string& m : ev) EXPECT_EQ(m.substr(0, 2), "e1") << m;
  // Without this check an empty list would pass the loop above.
  EXPECT_FALSE(ev.empty());
}

// With the king on e1 the rook's line ends there and f1 looks free. Once the king has left e1 the
// line reaches f1, so the generator must look through the king's old square.
TEST(Evasions, KingDoesNotStepAlongTheCheckingRank) {
  setup_fen("4k3/8/8/8/8/8/8/r3K3 w - - 0 1");
  std::vector<std::string> ev = generated(gen_evasions);
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "e1f1"), 0);
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "e1e2"), 1);
}

// The checking pawn stands on d4 but the capturing pawn lands on d3, so a search for captures on
// the checker's square alone would miss this move.
TEST(Evasions, DoubleStepCheckIsTakenEnPassant) {
  setup_fen("8/8/8/2k5/3Pp3/8/8/4K3 b - d3 0 1");
  std::vector<std::string> ev = generated(gen_evasions);
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "e4d3"), 1);
  EXPECT_EQ(std::count(ev.begin(), ev.end(), "c5d4"), 1);
}

// The knight stands between the queen on d1 and the king on d8. None of its eight targets is on
// the d-file, so every knight move opens the check.
TEST(Checks, DiscoveredChecksOfTheBlockingKnight) {
  setup_fen("3k4/8/8/3N4/8/8/8/3QK3 w - - 0 1");
  std::vector<std::string> chk = generated([] { genchk(0); });
  for (const char* m : {"d5b6", "d5c7", "d5e7", "d5f6", "d5f4", "d5e3", "d5c3", "d5b4"})
    EXPECT_EQ(std::count(chk.begin(), chk.end(), m), 1) << m;
}

// A king on h8 can be checked by a pawn only from g7, and one on a8 only from b7, so the pawn on
// a6 gives nothing and b6b7 is the single check. White pawns attack upwards, so none can check a
// king on the first rank.
TEST(Checks, PawnChecksNeverWrapAroundTheBoard) {
  // A king on the a- or h-file: only the pawn on the real neighbour file checks.
  setup_fen("7k/8/P7/8/8/8/8/K7 w - - 0 1");
  EXPECT_EQ(generated([] { genchk(1); }), (std::vector<std::string>{}));
  setup_fen("k7/8/1P6/8/8/8/8/7K w - - 0 1");
  EXPECT_EQ(generated([] { genchk(1); }), (std::vector<std::string>{"b6b7"}));
  setup_fen("8/8/8/8/8/8/6P1/K6k w - - 0 1");
  EXPECT_EQ(generated([] { genchk(1); }), (std::vector<std::string>{}));
}

TEST(Checks, EveryGeneratedCheckChecks) {
  for (const char* fen : {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                          "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
                          "3k4/8/8/3N4/8/8/8/3QK3 w - - 0 1", "8/8/8/1k6/8/8/2P5/4K3 w - - 0 1"}) {
    setup_fen(fen);
    int first = jntw;
    genchk(1);
    for (int i = first; i < jntw; i++) {
      // update_db writes flags into the move it gets, so it works on a copy and movelist stays as
      // generated.
      MOVE m = movelist[i];
      // Castling is offered whenever the rook might check on its file.
      if (update_db(&m) && !(m & MV_CASTLE)) {
        EXPECT_TRUE(m & MV_CHECK) << fen << " " << text(m);
      }
      // Runs for illegal moves too, because update_db has made them as well.
      downdate_db(m);
    }
    jntw = first;
  }
}

TEST(GameMoves, StartMateStalemate) {
  setup_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  gen_game_moves();
  // Index 0 is not used, so a length of 21 means twenty moves.
  EXPECT_EQ(zugliste_len, 21);
  for (int i = 1; i < zugliste_len; i++) EXPECT_EQ(zugliste[i] & (MV_BAD | MV_CHECK | MV_MATE), 0u);

  setup_fen("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
  gen_game_moves();
  int mates = 0;
  for (int i = 1; i < zugliste_len; i++)
    if (zugliste[i] & MV_MATE) {
      EXPECT_EQ(text(zugliste[i]), "a1a8");
      EXPECT_TRUE(zugliste[i] & MV_CHECK);
      mates++;
    }
  EXPECT_EQ(mates, 1);

  // The first position is stalemate and the second mate. Illegal moves can stay in the list with
  // MV_BAD, so a side without moves is recognised by having no entry free of that mark, not by the
  // length of the list.
  for (const char* fen : {"7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "R5k1/5ppp/8/8/8/8/8/6K1 b - - 0 1"}) {
    setup_fen(fen);
    gen_game_moves();
    for (int i = 1; i < zugliste_len; i++) EXPECT_TRUE(zugliste[i] & MV_BAD) << fen;
  }
}

// The counter grows when White has moved and stays the same after Black's reply, so both plies of
// a move share one number.
TEST(GameMoves, UpdateBoardCountsMovesAfterWhite) {
  setup_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  int counter = board.move_counter;
  play({"e2e4"});
  EXPECT_EQ(board.move_counter, counter + 1);
  play({"e7e5"});
  EXPECT_EQ(board.move_counter, counter + 1);
  EXPECT_EQ(board.rbtm, WHITE);
}

}  // namespace
