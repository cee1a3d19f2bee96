// The older edition in the core and its front-end tables: the promotion bishop term under the
// board check, the guard words, perf's generators, the graphical board's notifications over a
// scripted session, and the command, switch and variable rows of each edition.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "base/data_files.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "board/board.h"
#include "board/board_check.h"
#include "board/make_move.h"
#include "board/material.h"
#include "board/movegen.h"
#include "board/search_data.h"
#include "commands/command_table.h"
#include "commands/config_file.h"
#include "commands/edition.h"
#include "commands/variable_table.h"
#include "edition_support.h"
#include "engine_test_support.h"
#include "guard_words.h"
#include "perf.h"
#include "process_driver.h"
#include "search/hash_table.h"
#include "shared/edition_hooks.h"
#include "shared/run_mode.h"

namespace {

// The moves of the current ply: appended, then the list given back.
std::vector<MOVE> ply_moves() {
  // The generator appends at jntw and moves the three generator pointers on. All four are put back
  // after the copy, so the ply can generate again from the same place and the caller's list is
  // left as it was.
  int first = jntw;
  BITBOARD pn = *p_genpn, fr = *p_genfr, to = *p_gento;
  occupied = tmloc[0] | tmloc[1];
  gen_moves_from(tmloc[jntm]);
  // The copy must come before jntw is set back, because the next generation writes over these
  // entries.
  std::vector<MOVE> out(movelist + first, movelist + jntw);
  jntw = first;
  *p_genpn = pn, *p_genfr = fr, *p_gento = to;
  return out;
}

struct TermCase {
  int edition;
  const char* fen;
  const char* move;
  int term;      // the change of mat_balance beyond the piece values
  int captured;  // the value of the man taken
};
void PrintTo(const TermCase& c, std::ostream* os) { *os << c.fen << " " << c.move; }

class BishopTermTest : public ::testing::TestWithParam<TermCase> {
 protected:
  void TearDown() override { choose_edition(EDITION_MIRKOLUCI); }
};

TEST_P(BishopTermTest, SecondBishopOfOneSquareColour) {
  const TermCase& c = GetParam();
  // The edition is chosen before init_db and before the first reading of mat_balance, so both
  // readings are made under the same edition.
  setup_fen(c.fen);
  choose_edition(c.edition);
  init_db();
  int before = mat_balance;
  MOVE m = find_move(c.move);
  ASSERT_NE(m, 0u) << c.move;
  int promoting = jntm;
  // update_db gets the address of the move, and the take-back below must use m as it stands after
  // that call.
  ASSERT_EQ(update_db(&m), 1);
  // A bishop of 256 replaces a pawn of 64, which is +192 for White and -192 for Black, since
  // mat_balance counts from White's side.
  int piece = promoting == WHITE ? 256 - 64 : -(256 - 64);
  EXPECT_EQ(mat_balance - before, piece + c.captured + c.term);
  EXPECT_EQ(search_board_difference(), "");
  downdate_db(m);
  EXPECT_EQ(mat_balance, before);
  EXPECT_EQ(promo_bishop_balance, 0);
  EXPECT_EQ(search_board_difference(), "");
}

// The term is 128 against the side that gets a second bishop on squares of one colour. With a
// bishop on f1, c7-c8 is such a case and changes the balance by 192 - 128 = 64, while b7-b8 gives
// the full 192. In the row b2xc1 Black gets -192 - 256 + 128 = -320. The last row has the first
// row's position without a term in the other edition.
INSTANTIATE_TEST_SUITE_P(
    Promotions, BishopTermTest,
    ::testing::Values(TermCase{EDITION_OLD_CONSOLE, "4k3/2P5/8/8/8/8/8/4KB2 w - - 0 1", "c7c8b", -128, 0},
                      TermCase{EDITION_OLD_CONSOLE, "4k3/1P6/8/8/8/8/8/4KB2 w - - 0 1", "b7b8b", 0, 0},
                      TermCase{EDITION_OLD_CONSOLE, "4kb2/8/8/8/8/8/6p1/4K3 b - - 0 1", "g2g1b", 128, 0},
                      TermCase{EDITION_OLD_CONSOLE, "3nk3/2P5/8/8/8/8/8/4KB2 w - - 0 1", "c7d8b", 0, 256},
                      TermCase{EDITION_OLD_CONSOLE, "3rk3/2P5/8/8/8/8/8/2B1K3 w - - 0 1", "c7d8b", -128, 416},
                      TermCase{EDITION_OLD_CONSOLE, "1r2k3/2P5/8/8/8/8/8/4KB2 w - - 0 1", "c7b8b", 0, 416},
                      TermCase{EDITION_OLD_CONSOLE, "4k3/8/8/8/8/8/1p6/2N1K1b1 b - - 0 1", "b2c1b", 128, -256},
                      TermCase{EDITION_MIRKOLUCI, "4k3/2P5/8/8/8/8/8/4KB2 w - - 0 1", "c7c8b", 0, 0}));

TEST(BishopTerm, RandomGamesWithUnderpromotionsKeepTheBoardCheck) {
  setup_fen("8/PPPPPPPP/8/3k4/8/3K4/pppppppp/8 w - - 0 1");
  choose_edition(EDITION_OLD_CONSOLE);
  // The fixed seed makes each run play the same games.
  std::mt19937 rng(22);
  int terms = 0;
  for (int game = 0; game < 300; game++) {
    init_db();
    std::vector<MOVE> made;
    for (int ply = 0; ply < 12; ply++) {
      std::vector<MOVE> moves = ply_moves();
      if (moves.empty()) break;
      // Bishop promotions first, else any move.
      std::vector<MOVE> bishops;
      for (MOVE m : moves)
        if ((m & MV_PROMO) && move_promo_index(m) == 3) bishops.push_back(m);
      // When bishop promotions exist, three draws in four pick among them; the fourth takes any
      // move, so other moves come between.
      const std::vector<MOVE>& from = !bishops.empty() && rng() % 4 ? bishops : moves;
      MOVE m = from[rng() % from.size()];
      // A move refused by update_db has still changed the board and must be taken back. It uses up
      // one of the twelve plies and is not entered in made.
      if (!update_db(&m)) {
        downdate_db(m);
        continue;
      }
      terms += promo_bishop_balance != 0;
      ASSERT_EQ(search_board_difference(), "") << game << " " << ply;
      made.push_back(m);
    }
    // Moves come back last first, and the board is checked after each one, not only at the end.
    while (!made.empty()) {
      downdate_db(made.back());
      made.pop_back();
      ASSERT_EQ(search_board_difference(), "") << game;
    }
    ASSERT_EQ(promo_bishop_balance, 0);
  }
  choose_edition(EDITION_MIRKOLUCI);
  // Without this floor the games could pass while hardly ever meeting the term.
  EXPECT_GT(terms, 100);
}

// The guard catches an overrun of the move list only if no gap lies between the two arrays.
TEST(GuardWords, LieRightBehindTheMoveList) {
  EXPECT_EQ(static_cast<void*>(move_list_block.guard), static_cast<void*>(move_list_block.moves + MOVELIST_SIZE));
  EXPECT_EQ(GUARD_WORDS, 352);
}

TEST(GuardWords, ASearchLeavesThemAndAStrayWriteEndsTheProgram) {
  tables_init(4096);
  setup_fen("r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8");
  fill_affe();
  search_to(5);
  check_affe();  // returns: nothing changed
  TempDir d;
  std::string log = (d.path / "guard.log").string();
  // The statement runs in a child process, so the damaged guard word, the opened log and the exit
  // do not touch this one. The log is unbuffered, so its text is in the file however the child
  // ends.
  EXPECT_EXIT(
      {
        logfile = std::fopen(log.c_str(), "w");
        std::setvbuf(logfile, nullptr, _IONBF, 0);
        fill_affe();
        move_list_block.guard[9] = 0x1234;
        check_affe();
      },
      ::testing::ExitedWithCode(255), "");
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The offset is in bytes: guard word 9 of two bytes each lies at 18.
  EXPECT_NE(text.find(" 0x1234 != affe, offset 18\n"), std::string::npos) << text;
  EXPECT_EQ(text.rfind("*p 0x", 0), 0u) << text;
}

TEST(Perf, GeneratorsCountAndRate) {
  setup_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
  int n = 0;
  EXPECT_GT(generator_rate(genall, &n), 0);
  // Sixteen pawn moves and four knight moves.
  EXPECT_EQ(n, 20);
  // The rate run gives the move list back, so jntw stands at the start of ply 0 again.
  EXPECT_EQ(jntw, lndx[0]);
  setup_fen("1r2k3/2P5/8/8/3p4/4P3/8/4K3 w - - 0 1");
  generator_rate(gencap, &n);
  EXPECT_EQ(n, 4 + 4 + 1);  // c7xb8, c7-c8 with four pieces each, e3xd4
}

}  // namespace
