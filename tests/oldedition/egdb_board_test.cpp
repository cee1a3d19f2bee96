// The reader's own board: its legal moves against the engine's, move texts, set-up checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/game_record.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "eg_board.h"
#include "eg_probe.h"
#include "egdb_support.h"
#include "notation/fen.h"

namespace {

using MoveKey = std::tuple<int, int, int>;  // engine from, to, promotion (-1 none, else Q R N B index)

// Maps the reader's move kind to the number that move_promo_index gives for the engine's move
// word. Plain moves, double steps and en passant all become -1, so the two boards are compared by
// squares and promotion piece alone.
int promo_index_of(int kind) {
  switch (kind) {
    case EG_PROMO_Q: return 0;
    case EG_PROMO_R: return 1;
    case EG_PROMO_N: return 2;
    case EG_PROMO_B: return 3;
    default: return -1;
  }
}

// Lists the moves of the position now on the reader's board, with squares turned into engine
// numbering. Both lists go into sets because the two generators need not agree on the order.
std::set<MoveKey> reader_moves() {
  EG_MOVE list[EG_MAX_MOVES + 1];
  int n = eg_genmoves(list);
  std::set<MoveKey> out;
  for (int i = 0; i < n; i++)
    out.insert({eg_square(eg_from(list[i])), eg_square(eg_to(list[i])), promo_index_of(eg_kind(list[i]))});
  // A zero word must close the list, which is why the array has one place more than EG_MAX_MOVES.
  EXPECT_EQ(list[n], 0);
  // A set drops duplicates silently, so a move generated twice shows up here as a size below n.
  EXPECT_EQ(out.size(), size_t(n));
  return out;
}

// Reads the engine's current zugliste, so the caller must have set the game position first.
// Entries start at index 1 and zugliste_len is one past the last. Those marked MV_BAD are left out
// because they don't count as legal moves.
std::set<MoveKey> engine_moves() {
  std::set<MoveKey> out;
  for (int i = 1; i < zugliste_len; i++) {
    MOVE m = zugliste[i];
    if (m & MV_BAD) continue;
    out.insert({move_from(m), move_to(m), (m & MV_PROMO) ? move_promo_index(m) : -1});
  }
  return out;
}

// A random legal position of the two kings and up to three more men (pawns on ranks 2-7).
std::string random_fen(std::mt19937& rng, bool white_pawn_double_step_for_ep) {
  const char* men = "PNBRQpnbrq";
  for (;;) {
    char sq[64];
    std::memset(sq, 0, sizeof sq);
    // Draws from lo up to but not including hi until it hits an empty square. Pawns use 8 to 56,
    // which is a2 to h7.
    auto free_square = [&](int lo, int hi) {
      for (;;) {
        int s = lo + int(rng() % unsigned(hi - lo));
        if (!sq[s]) return s;
      }
    };
    int side = int(rng() % 2);
    if (white_pawn_double_step_for_ep) {
      // The mover's pawn on its second rank beside an enemy pawn's file, that pawn on its fourth.
      int f = 1 + int(rng() % 6), g = f + (rng() % 2 ? 1 : -1);
      if (side == 0) sq[8 + f] = 'P', sq[24 + g] = 'p';
      else sq[48 + f] = 'p', sq[32 + g] = 'P';
    }
    sq[free_square(0, 64)] = 'K';
    sq[free_square(0, 64)] = 'k';
    // With the two pawns already placed this gives -2 to 1, and a negative count adds nothing.
    // Either way there are at most five men.
    int extra = int(rng() % 4) - (white_pawn_double_step_for_ep ? 2 : 0);
    for (int i = 0; i < extra; i++) {
      char c = men[rng() % 10];
      bool pawn = c == 'P' || c == 'p';
      sq[pawn ? free_square(8, 56) : free_square(0, 64)] = c;
    }
    std::string fen;
    for (int r = 7; r >= 0; r--) {
      int empty = 0;
      for (int f = 0; f < 8; f++) {
        char c = sq[r * 8 + f];
        if (!c) {
          empty++;
          continue;
        }
        if (empty) fen += char('0' + empty), empty = 0;
        fen += c;
      }
      if (empty) fen += char('0' + empty);
      if (r) fen += '/';
    }
    // No castling right and no en passant square are ever given, so an en passant capture can only
    // arise from a double step played afterwards.
    fen += side == 0 ? " w - - 0 1" : " b - - 0 1";
    BOARD b{};
    char err[128];
    // A placement that read_fen turns down is dropped whole and a new one is drawn, side to move
    // included.
    if (read_fen(fen.c_str(), &b, err, sizeof err) == 0) return fen;
  }
}

// The fixed seed gives the same positions on each run, and a failure prints the FEN that caused
// it.
TEST(ReaderBoard, MovesEqualTheEnginesOnRandomPositions) {
  std::mt19937 rng(2024);
  for (int n = 0; n < 3000; n++) {
    std::string fen = random_fen(rng, false);
    set_game_fen(fen);
    set_reader_fen(fen);
    ASSERT_EQ(reader_moves(), engine_moves()) << fen;
  }
}

TEST(ReaderBoard, EnPassantAfterADoubleStepEqualsTheEngines) {
  std::mt19937 rng(77);
  int with_ep = 0;
  for (int n = 0; n < 1500; n++) {
    std::string fen = random_fen(rng, true);
    // A copy of the starting position, needed to tell what stood on the from square whatever the
    // game board holds later.
    BOARD before = board_of(fen);
    set_game_fen(fen);
    // Every double step of the position, played on both boards.
    for (int i = 1; i < zugliste_len; i++) {
      MOVE m = zugliste[i];
      if (m & MV_BAD) continue;
      int from = move_from(m), to = move_to(m);
      bool pawn = before.sq[from] == WPAWN || before.sq[from] == BPAWN;
      if (!pawn || (to - from != 16 && from - to != 16)) continue;
      EG_POSITION pos;
      std::memset(&pos, 0, sizeof pos);
      eg_convboard(pos, before.sq, before.rbtm);
      // The double step goes in as a played move, so the reader has to derive the en passant right
      // itself. The cleared entry after it ends the move list.
      pos.moves[0] = eg_move(EG_DOUBLE, eg_square(from), eg_square(to));
      ASSERT_EQ(eg_setboard(pos), 1) << fen;
      std::set<MoveKey> reader = reader_moves();
      set_game_fen(fen);
      // The same FEN gives the same list, so index i still names the move that was just played on
      // the reader's board.
      MOVE mm = zugliste[i];
      update_board(mm);
      // This replaces zugliste with the replies. The loop walks that same list, so the starting
      // position has to be set again before the next i.
      gen_game_moves();
      std::set<MoveKey> engine = engine_moves();
      ASSERT_EQ(reader, engine) << fen << " after " << from << "-" << to;
      for (const MoveKey& k : reader) {
        int f = std::get<0>(k), t = std::get<1>(k);
        if (board.sq[f] != WPAWN && board.sq[f] != BPAWN) continue;
        // A pawn that changes file and lands on an empty square is capturing en passant: d4 to e3
        // is 27 to 20, a difference of -7, which is no multiple of 8.
        if ((t - f) % 8 != 0 && board.sq[t] == EMPTY) with_ep++;
      }
      set_game_fen(fen);
    }
  }
  // Guards against a run that passes without having met the case it is meant to test.
  EXPECT_GT(with_ep, 300);
}

struct TextCase {
  const char* name;
  const char* fen;
  int from, to;  // engine squares
  int kind;
  const char* text;
};
// googletest picks this overload up by the argument's type and shows the case name instead of the
// raw bytes.
void PrintTo(const TextCase& c, std::ostream* out) { *out << c.name; }

// Engine numbering runs from a1 = 0 to h8 = 63: "e4" gives 3 * 8 + 4 = 28.
constexpr int sq(const char* s) { return (s[1] - '1') * 8 + (s[0] - 'a'); }

// The piece letters are German: S knight, T rook, D queen, K king. In the first case the f1 knight
// also reaches d2, so the file is added. In the second both knights stand on the b-file, so only
// the rank tells them apart.
const TextCase text_cases[] = {
    {"KnightShowsItsFile", "4k3/8/8/8/8/8/8/1N2KN2 w - - 0 1", sq("b1"), sq("d2"), EG_NORMAL, "Sbd2"},
    {"KnightsOnOneFileShowTheRank", "4k3/8/8/8/8/1N6/8/1N2K3 w - - 0 1", sq("b1"), sq("d2"), EG_NORMAL, "S1d2"},
    {"PawnCaptureShowsItsFile", "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", sq("e4"), sq("d5"), EG_NORMAL, "exd5"},
    {"Promotion", "8/4P3/8/8/8/8/k7/4K3 w - - 0 1", sq("e7"), sq("e8"), EG_PROMO_Q, "e8D"},
    {"UnderPromotionWithCapture", "3r4/4P3/8/8/8/8/k7/4K3 w - - 0 1", sq("e7"), sq("d8"), EG_PROMO_N, "exd8S"},
    {"CaptureWithCheck", "r6k/8/8/8/8/8/8/R3K3 w - - 0 1", sq("a1"), sq("a8"), EG_NORMAL, "Txa8+"},
    {"Mate", "8/8/8/8/8/2K5/7Q/k7 w - - 0 1", sq("h2"), sq("b2"), EG_NORMAL, "Db2#"},
    {"BlackKing", "8/8/8/3k4/8/8/8/R6K b - - 0 1", sq("d5"), sq("e4"), EG_NORMAL, "Ke4"},
    {"BlackPromotionWithCheck", "8/8/8/8/8/8/3p4/k6K b - - 0 1", sq("d2"), sq("d1"), EG_PROMO_R, "d1T+"},
};

class MoveText : public testing::TestWithParam<TextCase> {};

TEST_P(MoveText, IsShortGerman) {
  const TextCase& c = GetParam();
  set_reader_fen(c.fen);
  EG_MOVE m = eg_move(c.kind, eg_square(c.from), eg_square(c.to));
  EG_MOVE list[EG_MAX_MOVES + 1];
  int n = eg_genmoves(list);
  // The whole move word is compared, so a wrong kind in the table fails here as well as a wrong
  // square.
  ASSERT_NE(std::find(list, list + n, m), list + n) << "not a legal move";
  EXPECT_STREQ(eg_movestr(m), c.text);
  EXPECT_EQ(eg_board.nmoves, 0);  // the text's check test takes the move back
}

// The case names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Texts, MoveText, testing::ValuesIn(text_cases),
                         [](const testing::TestParamInfo<TextCase>& p) { return std::string(p.param.name); });

TEST(ReaderBoard, EnPassantTextAfterTheDoubleStep) {
  BOARD b = board_of("4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1");
  EG_POSITION pos;
  std::memset(&pos, 0, sizeof pos);
  eg_convboard(pos, b.sq, b.rbtm);
  pos.moves[0] = eg_move(EG_DOUBLE, eg_square(sq("e2")), eg_square(sq("e4")));
  ASSERT_EQ(eg_setboard(pos), 1);
  // The text is asked for before the move is made, since it is worked out from the position in
  // which d4 is still to move.
  EXPECT_STREQ(eg_movestr(eg_move(EG_EP, eg_square(sq("d4")), eg_square(sq("e3")))), "dxe3");
  eg_makemove(eg_move(EG_EP, eg_square(sq("d4")), eg_square(sq("e3"))));
  EXPECT_EQ(eg_board.squares[eg_square(sq("e4"))], 0);  // the pawn taken
  EXPECT_EQ(eg_takeback(), eg_move(EG_EP, eg_square(sq("d4")), eg_square(sq("e3"))));
  EXPECT_EQ(eg_board.squares[eg_square(sq("e4"))], EG_WP);
  // ep holds the square of the pawn that made the double step, not the square it passed over. Zero
  // can mean none because reader square 0 is a8, where no double step ends.
  EXPECT_EQ(eg_board.ep, eg_square(sq("e4")));  // the double step is the last move again
  EXPECT_EQ(eg_takeback(), eg_move(EG_DOUBLE, eg_square(sq("e2")), eg_square(sq("e4"))));
  EXPECT_EQ(eg_board.ep, 0);
  EXPECT_EQ(eg_takeback(), 0);  // nothing more to take back
}

struct RefusedCase {
  const char* name;
  void (*make)(EG_POSITION&);
};
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

// Fills a position in reader numbering, which starts at a8 = 0 and ends at h1 = 63. Clearing it
// first leaves the other squares empty, White to move and no moves played, so this must come
// before any other change.
void kings(EG_POSITION& p) {
  std::memset(&p, 0, sizeof p);
  p.squares[60] = EG_WK;  // e1
  p.squares[4] = EG_BK;   // e8
}

// Kings shuffling: Ke1-d1, Ke8-d8, Kd1-e1, Kd8-e8, ...
void shuffle(EG_POSITION& p, int n) {
  const EG_MOVE cycle[4] = {eg_move(1, 60, 59), eg_move(1, 4, 3), eg_move(1, 59, 60), eg_move(1, 3, 4)};
  for (int i = 0; i < n; i++) p.moves[i] = cycle[i % 4];
}

// Each function builds the complete position and spoils one thing. In the last, 60 to 44 is e1 to
// e3, two ranks in one king move.
const RefusedCase refused_cases[] = {
    {"NoWhiteKing", [](EG_POSITION& p) { kings(p), p.squares[60] = 0; }},
    {"TwoBlackKings", [](EG_POSITION& p) { kings(p), p.squares[0] = EG_BK; }},
    {"PawnOnTheEighthRank", [](EG_POSITION& p) { kings(p), p.squares[1] = EG_WP; }},
    {"BlackPawnOnTheFirstRank", [](EG_POSITION& p) { kings(p), p.squares[63] = EG_BP; }},
    {"UnknownPieceCode", [](EG_POSITION& p) { kings(p), p.squares[30] = 7; }},
    {"MoreThan200Moves", [](EG_POSITION& p) { kings(p), shuffle(p, 201); }},
    {"IllegalMoveInTheList", [](EG_POSITION& p) { kings(p), p.moves[0] = eg_move(1, 60, 44); }},
};

class RefusedBoard : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedBoard, HasNoMoves) {
  EG_POSITION p;
  GetParam().make(p);
  EXPECT_EQ(eg_setboard(p), 0);
  EG_MOVE list[EG_MAX_MOVES + 1];
  // After a refusal the reader must offer no moves at all, rather than those of a board set
  // earlier.
  EXPECT_EQ(eg_genmoves(list), 0);
  EXPECT_EQ(list[0], 0);
}

INSTANTIATE_TEST_SUITE_P(Boards, RefusedBoard, testing::ValuesIn(refused_cases),
                         [](const testing::TestParamInfo<RefusedCase>& p) { return std::string(p.param.name); });

// The longest list that is accepted, against 201 in the refused cases. 200 is a multiple of the
// cycle's four moves, so both kings are back home at the end.
TEST(ReaderBoard, TwoHundredMovesArePlayed) {
  EG_POSITION p;
  kings(p);
  shuffle(p, 200);
  ASSERT_EQ(eg_setboard(p), 1);
  EXPECT_EQ(eg_board.nmoves, 200);
  // side counts up with each move instead of flipping between two values, so an even number means
  // White is to move.
  EXPECT_EQ(eg_board.side, 200);
  EXPECT_EQ(eg_board.wk, 60);
  EG_MOVE list[EG_MAX_MOVES + 1];
  // The king on e1 can go to d1, f1, d2, e2 and f2.
  EXPECT_EQ(eg_genmoves(list), 5);
  for (int i = 0; i < 200; i++) ASSERT_NE(eg_takeback(), 0);
  EXPECT_EQ(eg_takeback(), 0);
}

}  // namespace
