// The move word's fields and the start position.
#include <gtest/gtest.h>

#include "base/game_record.h"
#include "base/types.h"

namespace {

// Squares count as rank * 8 + file from a1 = 0, so e1 is 4, g1 is 6 and e8 is 60. For each colour
// the queen's-side word differs from the king's-side one in its target square and the added
// MV_SPECIAL.
TEST(MoveWord, CastlingWordsAreKingMovesWithTheirMarks) {
  EXPECT_EQ(make_move_word(4, 6, K_KING, MV_RIGHTS | MV_CASTLE), CASTLE_WK);
  EXPECT_EQ(make_move_word(4, 2, K_KING, MV_RIGHTS | MV_CASTLE | MV_SPECIAL), CASTLE_WQ);
  EXPECT_EQ(make_move_word(60, 62, K_KING, MV_RIGHTS | MV_CASTLE), CASTLE_BK);
  EXPECT_EQ(make_move_word(60, 58, K_KING, MV_RIGHTS | MV_CASTLE | MV_SPECIAL), CASTLE_BQ);
  for (MOVE m : {CASTLE_WK, CASTLE_WQ, CASTLE_BK, CASTLE_BQ}) {
    EXPECT_EQ(move_captured(m), 0);
    EXPECT_EQ(m & MV_DISPATCH, MV_RIGHTS);
  }
}

TEST(MoveWord, FieldsRoundTrip) {
  // e5xd6 en passant by White: the captured code is the black pawn.
  MOVE ep = make_move_word(36, 43, K_PAWN, MV_CAPTURE | MV_SPECIAL | BPAWN);
  EXPECT_EQ(ep & 0xfff, 0x117u);
  EXPECT_EQ(move_from(ep), 36);
  EXPECT_EQ(move_to(ep), 43);
  EXPECT_EQ(move_kind(ep), K_PAWN);
  // b7xa8=N, taking a rook on its home square.
  MOVE promo = make_move_word(49, 56, K_PAWN, MV_PROMO | (2u << 4) | MV_CAPTURE | MV_RIGHTS | BROOK);
  // The mask keeps the promotion, capture and rights marks and drops the promotion index (2 << 4 =
  // 0x20) and the captured code.
  EXPECT_EQ(promo & MV_DISPATCH, 0x1c0u);
  EXPECT_EQ(move_promo_index(promo), 2);
  EXPECT_EQ(promo_letters[move_promo_index(promo)], 'N');
  EXPECT_TRUE(is_null_move(0));
  EXPECT_FALSE(is_null_move(promo));
}

TEST(PieceTable, LettersAndKindsAgree) {
  for (int code = 1; code <= 12; code++) {
    int kind = piece_info[code].kind;
    int side = piece_info[code].colour;
    EXPECT_EQ(kind_code[side][kind], code);
    // The value equals see for White and its negative for Black; the factor makes a king's value 0
    // whatever its see holds.
    EXPECT_EQ(piece_info[code].value, side == 0 ? piece_info[code].see * (kind != K_KING)
                                                : -piece_info[code].see * (kind != K_KING));
    // Clearing bit 0x20 turns a small ASCII letter into its capital, n (0x6e) into N (0x4e), so
    // both colours compare with one table.
    char upper = fen_letters[code] & ~0x20;
    if (kind != K_PAWN) {
      EXPECT_EQ(upper, kind_letters_english[kind]);
    }
  }
}

TEST(StartPosition, IsSetUpWithTheBookState) {
  // The first four fields start nonzero so that clearing them can be seen.
  int32_t record[6] = {1, 2, 3, 4, 5, 6};
  cur_move_record = record;
  out_of_book = 1;
  book_retry = 5;
  board.irreversible = 1;
  last_game_move = 0x1234;
  set_initial_position();
  std::string rank1, rank8;
  for (int f = 0; f < 8; f++) rank1 += fen_letters[board.sq[f]], rank8 += fen_letters[board.sq[56 + f]];
  EXPECT_EQ(rank1, "RNBQKBNR");
  EXPECT_EQ(rank8, "rnbqkbnr");
  for (int s = 16; s < 48; s++) EXPECT_EQ(board.sq[s], EMPTY);
  EXPECT_EQ(board.sq[12], WPAWN);
  EXPECT_EQ(board.sq[52], BPAWN);
  EXPECT_EQ(board.rbtm, WHITE);
  EXPECT_EQ(board.ep, NO_EP);
  EXPECT_EQ(board.castling, 15);
  EXPECT_EQ(board.irreversible, 1);
  EXPECT_EQ(board.book_state, 1);
  EXPECT_EQ(board.book_retries, 5);
  EXPECT_EQ(last_game_move, 0u);
  // The OR is 0 only when all four fields are 0.
  EXPECT_EQ(record[0] | record[1] | record[2] | record[3], 0);
  EXPECT_EQ(record[4], 5);
  // The record is a local array, so the global pointer must be reset before the test returns.
  cur_move_record = nullptr;
}

}  // namespace
