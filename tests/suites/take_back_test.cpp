// Moving back and forth in a recorded game: r, rr, v and vv, and the depth of a mate search.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/game_record.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "clock/time_control.h"
#include "game/take_back.h"
#include "message_catcher.h"
#include "notation_support.h"
#include "search/search_limits.h"
#include "shared/game_state.h"
#include "suite_support.h"

namespace {

const char START[] = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";
const char GAME[] =
    "e2e4 e7e5 g1f3 b8c6 f1b5 a7a6 b5a4 g8f6 e1g1 f8e7 f1e1 b7b5 a4b3 d7d6 c2c3 e8g8 h2h3 c6b8 d2d4 b8d7 "
    "c3c4 c7c6 c4b5 a6b5 b1c3";  // 25 plies

class TakeBack : public ::testing::Test {
 protected:
  std::vector<std::string> fens;  // fens[k]: the position after k plies
  void SetUp() override {
    set_game(START);
    colcmp = BLACK;
    total_time = 0;
    m_total_time = 0;
    mate_search = 0;
    maxply = max_it = MAX_PLY;
    fens = {board_epd()};
  }
  void TearDown() override {
    mate_search = 0;
    maxply = max_it = MAX_PLY;
  }
  // Plays the moves into the record as the game driver does.
  void play(const std::string& moves, int plies = 1000) {
    std::istringstream in(moves);
    std::string w;
    for (int n = 0; n < plies && in >> w; n++) {
      MOVE m = legal_move(w);
      ASSERT_NE(m, 0u) << w;
      init_db();
      update_board(m);
      game_moves[zugnr] = m;
      game_boards[zugnr] = board;
      zugnr++;
      game_end = zugnr;
      jntk = 0;
      fens.push_back(board_epd());
    }
  }
  void expect_at(int plies) {
    EXPECT_EQ(zugnr, plies + 1);
    EXPECT_EQ(board_epd(), fens[size_t(plies)]);
    EXPECT_EQ(game_end, int(fens.size()));
    EXPECT_EQ(Partieende, 0);
  }
};

TEST_F(TakeBack, AtTheStartNothingHappens) {
  MessageCatcher catcher;
  io_r();
  io_rr();
  expect_at(0);
  EXPECT_EQ(catcher.shown(), "");
}

TEST_F(TakeBack, OnePlyBackAndForth) {
  play(GAME);
  Partieende = 500;
  MessageCatcher catcher;
  io_r();
  expect_at(24);
  io_r();
  expect_at(23);
  io_v();
  expect_at(24);
  io_v();
  expect_at(25);
  io_v();
  expect_at(25);
  EXPECT_EQ(catcher.shown(), "b1-c3   zurueckgenommen|a6xb5   zurueckgenommen|a6xb5   gezogen|b1-c3   gezogen|"
                             "leider schon zu Ende!|");
}

TEST_F(TakeBack, FiveMoves) {
  play(GAME);
  io_rr();
  expect_at(15);
  io_rr();
  expect_at(5);
  io_rr();
  expect_at(0);
  io_vv();
  expect_at(10);
  io_vv();
  expect_at(20);
  io_vv();
  expect_at(25);  // what is left of the record
}

TEST_F(TakeBack, SevenPliesGoBackToTheStart) {
  play(GAME, 7);
  io_rr();
  expect_at(0);
}

// Each ply back gives the mate search one more ply; rr gives one more than it took back, and
// vv takes off the plies it moved.
TEST_F(TakeBack, MateSearchDepth) {
  play(GAME);
  mate_search = 1;
  maxply = max_it = 6;
  io_r();
  EXPECT_EQ(maxply, 7);
  io_v();
  EXPECT_EQ(maxply, 6);
  io_rr();
  EXPECT_EQ(maxply, 17);
  EXPECT_EQ(max_it, 17);
  io_vv();
  EXPECT_EQ(maxply, 7);
  io_r();
  io_r();
  io_vv();  // two plies left to move
  EXPECT_EQ(maxply, 7);
  EXPECT_EQ(max_it, 7);
}

}  // namespace
