// The database's best root move against Gaviota's tables, tables opened during the probe, and
// the rules for root moves that leave the tables.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "base/run_flags.h"
#include "base/types.h"
#include "bitbase_squares.h"
#include "eg_board.h"
#include "eg_probe.h"
#include "eg_root.h"
#include "eg_state.h"
#include "eg_tables.h"
#include "egdb_support.h"
#include "message_catcher.h"
#include "process_driver.h"
#include "tables/tbkit.h"

namespace {

struct RootCase {
  const char* name;
  char kind;         // 'q', 'r' or 'p'
  int side;          // side to move: White has the man
  int last_pawn_rank;  // highest pawn rank (0-based) sampled
};
void PrintTo(const RootCase& c, std::ostream* out) { *out << c.name; }

const RootCase root_cases[] = {
    {"KQK_WinnerToMove", 'q', WHITE, 0}, {"KRK_WinnerToMove", 'r', WHITE, 0}, {"KPK_WinnerToMove", 'p', WHITE, 5},
    {"KQK_DefenderToMove", 'q', BLACK, 0}, {"KRK_DefenderToMove", 'r', BLACK, 0}, {"KPK_DefenderToMove", 'p', BLACK, 4},
};

// The engine square of a reader move's origin and destination.
int from_of(EG_MOVE m) { return eg_square(eg_from(m)); }
int to_of(EG_MOVE m) { return eg_square(eg_to(m)); }

class RootAgainstGaviota : public testing::TestWithParam<RootCase> {
 protected:
  void SetUp() override {
    if (!gaviota_available()) GTEST_SKIP() << "no Gaviota tables";
    reset_reader(egdb_dir());
  }
};

TEST_P(RootAgainstGaviota, BestMoveIsTheFirstShortestWinOrLongestDefence) {
  const RootCase& c = GetParam();
  std::mt19937 rng(31);
  const PIECE man_code = kind_code[WHITE][c.kind == 'q' ? K_QUEEN : c.kind == 'r' ? K_ROOK : K_PAWN];
  int probed = 0;
  for (int n = 0; n < 4000 && probed < 400; n++) {
    int wk = int(rng() % 64), bk = int(rng() % 64), man = int(rng() % 64);
    if (wk == bk || wk == man || bk == man || bitbase::touching(wk, bk)) continue;
    if (c.kind == 'p' && (man < 8 || man / 8 > c.last_pawn_rank)) continue;
    int score = gaviota_score(wk, bk, man, c.kind, WHITE, c.side);
    bool lost_for_black = c.side == WHITE ? score > 0 && score != TB_NO_VALUE : score < 0 && score != NO_GAVIOTA;
    if (!lost_for_black || score == 32766 || score == -32766) continue;  // not mate in one, not mated
    unsigned char sq[64] = {};
    sq[wk] = WKING, sq[bk] = BKING, sq[man] = man_code;
    int count = 0;
    eg_rootmoves(egdb_dir().c_str(), sq, c.side, &count);
    ASSERT_NE(egbestmv, 0) << wk << " " << bk << " " << man;
    // Gaviota after each root move, for the side then to move.
    int expected = -1;
    int best_after = c.side == WHITE ? 1 << 30 : -(1 << 30);
    for (int i = 0; i < count; i++) {
      int w = wk, b = bk, m = man;
      if (c.side == WHITE) {
        (from_of(mv1[i]) == wk ? w : m) = to_of(mv1[i]);
      } else {
        b = to_of(mv1[i]);
      }
      if (b == m) {  // the lone king takes the man: a draw is the longest defence
        if (expected < 0 || best_after != 1 << 29) expected = i, best_after = 1 << 29;
        break;
      }
      int after = gaviota_score(w, b, m, c.kind, WHITE, 1 - c.side);
      if (c.side == WHITE) {
        int loss = after < 0 ? after + 32766 : 1 << 20;  // Black's moves until mate
        if (loss < best_after) best_after = loss, expected = i;
      } else {
        int win = 32767 - after;  // White's moves to mate
        if (win > best_after) best_after = win, expected = i;
      }
    }
    ASSERT_GE(expected, 0);
    EXPECT_EQ(egbestmv, mv1[expected]) << wk << " " << bk << " " << man << ": got " << eg_movestr(egbestmv)
                                       << ", expected " << eg_roottext[expected];
    if (c.side == WHITE) {
      EXPECT_EQ(best_after, score > 0 ? 32767 - score - 1 : -1);
    }
    probed++;
  }
  EXPECT_GE(probed, 300);
}

INSTANTIATE_TEST_SUITE_P(Endgames, RootAgainstGaviota, testing::ValuesIn(root_cases),
                         [](const testing::TestParamInfo<RootCase>& p) { return std::string(p.param.name); });

bool table_open(int p3, int p4, int p5) {
  for (etab* t = etabs; t->type != 0; t++)
    if (t->piece[2] == p3 && t->piece[3] == p4 && t->piece[4] == p5 && t->huff) return true;
  return false;
}

TEST(RootProbe, PromotionOpensTheQueenTableOnDemand) {
  reset_reader(egdb_dir());
  BOARD b = board_of("8/2P5/8/8/8/8/k7/2K5 w - - 0 1");
  int count = 0;
  eg_rootmoves(egdb_dir().c_str(), b.sq, WHITE, &count);
  EXPECT_TRUE(table_open(EG_WP, EG_WQ, EG_BQ));
  // The knight promotion, generated first, opened the first table of its material; the
  // queen's endgame is read from it too.
  EXPECT_TRUE(table_open(EG_WQ, EG_WN, EG_BN));
  EXPECT_EQ(eg_tables_set, 1);
  EXPECT_STREQ(eg_movestr(egbestmv), "c8D");
  EXPECT_EQ(count, 7);
}

TEST(RootProbe, QueenPromotionOpensTheQueenTable) {
  reset_reader(egdb_dir());
  set_reader_fen("8/2P5/8/8/8/8/k7/2K5 w - - 0 1");
  EXPECT_EQ(eg_probe(), EG_NOT_IN_TABLE);  // White to move: the lone king's side has no loss
  EXPECT_FALSE(table_open(EG_WQ, EG_WQ, EG_BQ));
  eg_makemove(eg_move(EG_PROMO_Q, eg_square(50), eg_square(58)));
  EXPECT_EQ(eg_probe(), 10 + 4);  // c8=Q, then mate after four Black moves
  EXPECT_TRUE(table_open(EG_WQ, EG_WQ, EG_BQ));
  eg_takeback();
}

TEST(RootProbe, RootIsSetUpWithoutEnPassant) {
  BOARD b = board_of("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
  EG_POSITION pos;
  std::memset(&pos, 0, sizeof pos);
  eg_convboard(pos, b.sq, b.rbtm);
  EXPECT_EQ(pos.ep, 0);
  ASSERT_EQ(eg_setboard(pos), 1);
  EG_MOVE list[EG_MAX_MOVES + 1];
  int n = eg_genmoves(list);
  for (int i = 0; i < n; i++) EXPECT_NE(eg_kind(list[i]), EG_EP);
}

// Moves that leave the tables: a directory whose only file has no entries.
class LeavingTheTables : public testing::Test {
 protected:
  void SetUp() override {
    write_table(dir_.path.string() + "/", "QN_N.G", false, {});
    reset_reader(dir_.path.string() + "/");
    protocol_mode = 1;  // missing files never prompt
  }
  void TearDown() override {
    eg_reset();
    protocol_mode = 0;
  }
  int index_of(const char* text) {
    for (int i = 0; i < eg_nroot; i++)
      if (std::strcmp(eg_roottext[i], text) == 0) return i;
    ADD_FAILURE() << "no root move " << text;
    return 0;
  }
  TempDir dir_;
};

TEST_F(LeavingTheTables, MateOutOfTheTablesIsZeroAndStalemateNoValue) {
  int count = 0;
  BOARD mate = board_of("k7/1nK5/8/8/8/8/8/1Q6 w - - 0 1");
  eg_rootmoves((dir_.path.string() + "/").c_str(), mate.sq, WHITE, &count);
  int i = index_of("Dxb7#");
  EXPECT_EQ(eg_rootval[i], EG_NO_VALUE);
  EXPECT_EQ(eg_replyval[i], 0);
  BOARD stalemate = board_of("k7/2K5/1n6/8/8/8/8/1Q6 w - - 0 1");
  eg_rootmoves((dir_.path.string() + "/").c_str(), stalemate.sq, WHITE, &count);
  i = index_of("Dxb6");
  EXPECT_EQ(eg_rootval[i], EG_NO_VALUE);
  EXPECT_EQ(eg_replyval[i], EG_NO_VALUE);
}

TEST_F(LeavingTheTables, WithoutAnyValueTheFirstMoveThatLeavesIsTaken) {
  // No entry anywhere: every reply value is "no value", which wins the defender's comparison.
  BOARD b = board_of("k7/8/2K5/8/7n/8/8/1Q6 b - - 0 1");
  int count = 0;
  eg_rootmoves((dir_.path.string() + "/").c_str(), b.sq, BLACK, &count);
  ASSERT_GT(count, 0);
  for (int i = 0; i < count; i++) EXPECT_EQ(eg_replyval[i], EG_NO_VALUE) << eg_roottext[i];
  EXPECT_EQ(egbestmv, mv1[0]);
}

TEST_F(LeavingTheTables, NoTableForTheRootGivesNoMove) {
  BOARD b = board_of("k7/8/2K5/8/3r4/8/8/1Q6 b - - 0 1");  // queen against rook: QR_R is not there
  int count = 0;
  MessageCatcher c;
  eg_rootmoves((dir_.path.string() + "/").c_str(), b.sq, BLACK, &count);
  EXPECT_EQ(egbestmv, 0);
  EXPECT_NE(c.shown().find("nicht gefunden"), std::string::npos);
}

}  // namespace
