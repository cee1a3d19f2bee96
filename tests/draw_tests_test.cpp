// The search's repetition test and the game-level draw test.
#include <gtest/gtest.h>

#include <string>

#include "base/game_record.h"
#include "base/move_text.h"
#include "board/board.h"
#include "board/draw_tests.h"
#include "board/game_moves.h"
#include "board/make_move.h"
#include "board/movegen.h"
#include "message_catcher.h"
#include "notation_support.h"

namespace {

// Tests draws on two paths that share the history in locations. The search path makes moves with
// update_db and asks check_repetition, which returns -1 when there is no draw. The game path plays
// moves with update_board, stores each position in game_boards and asks check_draw, which returns
// 0 or a code for the kind of draw. On both paths zugnr and jntk select the current history
// record, so they must be set before a test is called.
constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The search board at the game position with its history record; zugnr 1.
void search_root(const char* fen) {
  setup_position(fen);
  zugnr = 1;
  init_db();
  add_location(1);
}

// Makes the moves on the search board; each must be legal.
void make_moves(std::initializer_list<const char*> moves) {
  for (const char* coords : moves) {
    int first = jntw;
    // occupied changes with every move made, so it is filled again before each generation.
    occupied = tmloc[0] | tmloc[1];
    gen_moves_from(tmloc[jntm]);
    if (node->castling) gen_castling();
    MOVE found = 0;
    for (int i = first; i < jntw; i++) {
      char text[6];
      coord_text(movelist[i], text);
      if (std::string(text) == coords) found = movelist[i];
    }
    // The list is dropped before the move is made; the move itself is already copied to found.
    jntw = first;
    ASSERT_NE(found, 0u) << coords;
    ASSERT_EQ(update_db(&found), 1) << coords;
  }
}

TEST(CheckRepetition, RepeatedPositionIsADraw) {
  // After three moves the black knight is still on f6 and nothing repeats. The fourth brings back
  // the root, and the result is the ply of the earlier position, here 0.
  search_root(START);
  make_moves({"g1f3", "g8f6", "f3g1"});
  EXPECT_EQ(check_repetition(), -1);
  make_moves({"f6g8"});
  EXPECT_EQ(check_repetition(), 0);  // the root, history record 1
}

TEST(CheckRepetition, ScanStopsAtAnIrreversibleRecord) {
  search_root(START);
  make_moves({"g1f3", "g8f6", "f3g1", "f6g8"});
  // Record 3 belongs to ply 2, since the root is record 1. The backward scan ends there and never
  // reaches the root it would match.
  locations[3].irreversible = 1;
  EXPECT_EQ(check_repetition(), -1);
}

TEST(CheckRepetition, PositionAfterAPawnMoveRepeats) {
  search_root(START);
  make_moves({"e2e4", "g8f6", "g1f3", "f6g8", "f3g1"});
  EXPECT_EQ(check_repetition(), 1);  // the position after e2-e4, record 2
}

// After the first round the men stand as at the root but the castling rights are gone. The key
// does not hold those rights, so they need a comparison of their own. The second round repeats the
// position after the first one.
TEST(CheckRepetition, LostCastlingRightsMakeANewPosition) {
  search_root("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
  make_moves({"e1f1", "e8f8", "f1e1", "f8e8"});
  EXPECT_EQ(check_repetition(), -1);
  make_moves({"e1f1", "e8f8", "f1e1", "f8e8"});
  EXPECT_GE(check_repetition(), 0);
}

TEST(CheckRepetition, FiftyMovesFromClock101) {
  search_root(START);
  make_moves({"g1f3"});
  // The clock is written straight into the current record, which saves playing a hundred moves.
  // Here 100 is not yet a draw, while the game-level test already accepts 100.
  locations[zugnr + jntk].halfmove = 100;
  EXPECT_EQ(check_repetition(), -1);
  locations[zugnr + jntk].halfmove = 101;
  EXPECT_EQ(check_repetition(), 1);
}

// Material is tested as well, so a king and bishop against a king is a draw at the root without
// any earlier position.
TEST(CheckRepetition, DeadDrawnMaterial) {
  search_root("4k3/8/8/8/8/8/8/4KB2 w - - 0 1");
  EXPECT_EQ(check_repetition(), 1);
}

// The game record as the game driver keeps it: game_boards[k] and history record k + 1.
class GameDraws : public ::testing::Test {
 protected:
  void start(const char* fen) {
    setup_position(fen);
    zugnr = 0;
    Zugnr_Offset = 0;
    game_boards[0] = board;
    init_location(1);
    jntk = 0;
    result = check_draw();
    zugnr = 1;
  }
  // Plays one move into the record and runs the game-level test.
  void play(const char* coords) {
    MOVE m = legal_move(coords);
    ASSERT_NE(m, 0u) << coords;
    // Captures and pawn moves can't be undone by later moves, so no position before them can come
    // back.
    int irreversible = (m & MV_CAPTURE) || move_kind(m) == K_PAWN;
    init_db();
    update_board(m);
    board.irreversible = uint8_t(irreversible);
    game_boards[zugnr] = board;
    init_location(irreversible);
    jntk = 0;
    result = check_draw();
    // zugnr must grow only after the test, because until then it is the index of the position just
    // stored.
    zugnr++;
  }
  int result = -1;
};

TEST_F(GameDraws, ThirdRepetition) {
  start(START);
  EXPECT_EQ(result, 0);
  MessageCatcher catcher;
  // The start position counts as the first occurrence, so four moves give the second and eight the
  // third.
  for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8"}) play(m);
  EXPECT_EQ(result, 0);  // the second occurrence
  for (const char* m : {"g1f3", "g8f6", "f3g1"}) play(m);
  EXPECT_EQ(result, 0);
  play("f6g8");
  EXPECT_EQ(result, 500);
  // The earlier occurrences are listed by ply, the latest first. The log counts full moves, so ply
  // 4 appears as "2.Zug".
  EXPECT_EQ(repetition_plies[0], 4);
  EXPECT_EQ(repetition_plies[1], 0);
  std::string log = catcher.logged();
  EXPECT_NE(log.find("3-fache Wiederholung!\n2.Zug\n"), std::string::npos) << log;
  EXPECT_NE(log.find("0.Zug\n"), std::string::npos);
  EXPECT_NE(log.find("t s l d k l s t"), std::string::npos);
}

// The start position has occurred twice when e2-e4 is played at ply 5. From there the new position
// occurs at plies 5, 9 and 13, and only the last of these is a draw.
TEST_F(GameDraws, RepetitionCountsOnlySincePawnMove) {
  start(START);
  for (const char* m : {"g1f3", "g8f6", "f3g1", "f6g8", "e2e4", "g8f6", "g1f3", "f6g8", "f3g1"}) play(m);
  EXPECT_EQ(result, 0);
  for (const char* m : {"g8f6", "g1f3", "f6g8", "f3g1"}) play(m);
  EXPECT_EQ(result, 500);
  EXPECT_EQ(repetition_plies[0], 9);
  EXPECT_EQ(repetition_plies[1], 5);
}

TEST_F(GameDraws, FiftyMovesFromClock100) {
  start("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
  // The clock starts at 98, so the first move makes it 99 and the second 100.
  locations[1].halfmove = 98;
  play("a1a2");
  EXPECT_EQ(result, 0);
  play("e8d8");
  EXPECT_EQ(result, 600);
}

class MaterialDraws : public ::testing::TestWithParam<std::pair<const char*, int>> {};

TEST_P(MaterialDraws, BareKingsAndALoneMinorPiece) {
  setup_position(GetParam().first);
  zugnr = 0;
  game_boards[0] = board;
  init_location(1);
  jntk = 0;
  EXPECT_EQ(check_draw(), GetParam().second);
}

// The code 700 needs bare kings or a single minor piece on the whole board. One bishop on each
// side, here on f1 and f8 and so on different colours, is not a draw by this test, nor is a lone
// rook or pawn.
INSTANTIATE_TEST_SUITE_P(Material, MaterialDraws,
                         ::testing::Values(std::make_pair("4k3/8/8/8/8/8/8/4K3 w - - 0 1", 700),
                                           std::make_pair("4k3/8/8/8/8/8/8/4KN2 b - - 0 1", 700),
                                           std::make_pair("4kb2/8/8/8/8/8/8/4K3 w - - 0 1", 700),
                                           std::make_pair("4kb2/8/8/8/8/8/8/4KB2 w - - 0 1", 0),
                                           std::make_pair("4k3/8/8/8/8/8/8/4KR2 w - - 0 1", 0),
                                           std::make_pair("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", 0)));

}  // namespace
