// Move texts: the long text, coordinate input, SAN both ways and the printed game.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "base/game_record.h"
#include "base/move_text.h"
#include "base/run_flags.h"
#include "board/game_moves.h"
#include "message_catcher.h"
#include "notation/notation_san.h"
#include "notation_support.h"

namespace {

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Also checks that the returned length agrees with the text written, so each SAN test covers both.
std::string san(MOVE m) {
  char text[SAN_TEXT_SIZE];
  int n = intern_to_san(m, text);
  EXPECT_EQ(n, int(std::string(text).size()));
  return text;
}

std::string coords(MOVE m) {
  // Room for five characters, as in "e7e8q", and the terminator.
  char text[6];
  coord_text(m, text);
  return text;
}

// --- Long text.

struct LongTextCase {
  // The move words are built by hand, so no board is needed and even an impossible square can be
  // tried.
  MOVE move;
  int protocol;
  const char* text;
};
void PrintTo(const LongTextCase& c, std::ostream* out) { *out << "\"" << c.text << "\"" << (c.protocol ? " protocol" : " console"); }

class LongText : public ::testing::TestWithParam<LongTextCase> {};

// The text is checked through both move_to_text and move_str. protocol_mode is global, so the old
// value is put back for later tests.
TEST_P(LongText, IsSevenWideWithMarks) {
  const LongTextCase& c = GetParam();
  int saved = protocol_mode;
  protocol_mode = c.protocol;
  char text[MOVE_TEXT_SIZE];
  EXPECT_EQ(move_to_text(text, c.move), int(std::string(c.text).size()));
  EXPECT_STREQ(text, c.text);
  EXPECT_STREQ(move_str(c.move), c.text);
  protocol_mode = saved;
}

// Squares count from a1 = 0 along the ranks, eight to a rank: e4 is 3 * 8 + 4 = 28 and d5 is 4 * 8
// + 3 = 35.
constexpr SQUARE e2 = 12, e4 = 28, d5 = 35, e7 = 52, e8 = 60, a1 = 0, a8 = 56;
INSTANTIATE_TEST_SUITE_P(
    Words, LongText,
    ::testing::Values(LongTextCase{make_move_word(e2, e4, K_PAWN, MV_SPECIAL), 0, "e2-e4  "},
                      LongTextCase{make_move_word(e4, d5, K_PAWN, MV_CAPTURE | BPAWN), 0, "e4xd5  "},
                      LongTextCase{make_move_word(e7, e8, K_PAWN, MV_PROMO | MV_CHECK), 0, "e7-e8D+"},
                      LongTextCase{make_move_word(e7, e8, K_PAWN, MV_PROMO | MV_CHECK), 1, "e7-e8Q+"},
                      LongTextCase{make_move_word(e7, e8, K_PAWN, MV_PROMO | 0x20), 0, "e7-e8S "},
                      LongTextCase{make_move_word(a1, a8, K_ROOK, MV_CHECK | MV_MATE), 0, "a1-a8# "},
                      LongTextCase{make_move_word(e2, e4, K_PAWN, MV_BAD | MV_CHECK), 0, "?e2-e4 "},
                      LongTextCase{0, 0, "NULMOV "},
                      LongTextCase{make_move_word(70, e4, K_PAWN, 0), 0, "???"}));

// --- Coordinate input.

struct CoordCase {
  // The expected parts of the word: squares, with 127 or 255 where the text gave none, and the
  // promotion bits.
  const char* text;
  int from, to;
  MOVE promo;  // 0, or MV_PROMO with the index
};
void PrintTo(const CoordCase& c, std::ostream* out) { *out << "\"" << c.text << "\""; }

class CoordInput : public ::testing::TestWithParam<CoordCase> {};

TEST_P(CoordInput, ReadsSquaresAndPromotion) {
  const CoordCase& c = GetParam();
  // Starts with junk bits, so any part that coord_to_intern leaves unwritten shows up in the
  // checks.
  MOVE m = 0xdeadbeef;
  coord_to_intern(c.text, &m);
  EXPECT_EQ(move_from(m), c.from) << c.text;
  EXPECT_EQ(move_to(m), c.to) << c.text;
  // The low 16 bits hold the flags; a plain move must leave them at zero.
  EXPECT_EQ(m & 0xffff, c.promo) << c.text;
}

// Text after the move is ignored, and promotion letters are read in German and English: "s" and
// "N" both give the knight. Text that ends early keeps what was read, so "e2" has from 12 and to
// 127. Text that does not start with two squares in lower case, such as "e2-e4" or "Nf3", gives
// 255 for both.
INSTANTIATE_TEST_SUITE_P(
    Texts, CoordInput,
    ::testing::Values(CoordCase{"e2e4", e2, e4, 0}, CoordCase{"e2e4 Nf3", e2, e4, 0},
                      CoordCase{"e2e4xyz", e2, e4, 0}, CoordCase{"e7e8=D", e7, e8, MV_PROMO},
                      CoordCase{"e7e8q", e7, e8, MV_PROMO}, CoordCase{"e7e8N", e7, e8, MV_PROMO | 0x20},
                      CoordCase{"e7e8s", e7, e8, MV_PROMO | 0x20}, CoordCase{"e7e8T", e7, e8, MV_PROMO | 0x10},
                      CoordCase{"e7e8l", e7, e8, MV_PROMO | 0x30}, CoordCase{"e8D", e8, 127, MV_PROMO},
                      CoordCase{"e2", e2, 127, 0}, CoordCase{"", 255, 127, 0},
                      CoordCase{"e2-e4", 255, 255, 0}, CoordCase{"E2e4", 255, 255, 0},
                      CoordCase{"Nf3", 255, 255, 0}, CoordCase{"e9e4", 255, 255, 0},
                      CoordCase{"4e", 255, 255, 0}));

// The two functions answer in opposite senses: movcmp gives 0 for equal moves, same_move gives 1.
// A check flag does not make moves differ, but another promotion piece or from-square does.
TEST(MoveCompare, SquaresAndPromotionPiece) {
  MOVE a = make_move_word(e7, e8, K_PAWN, MV_PROMO | MV_CHECK);
  MOVE b = make_move_word(e7, e8, K_PAWN, MV_PROMO);
  MOVE rook = make_move_word(e7, e8, K_PAWN, MV_PROMO | 0x10);
  MOVE other = make_move_word(e2, e8, K_PAWN, MV_PROMO);
  EXPECT_EQ(movcmp(&a, &b), 0);
  EXPECT_EQ(same_move(&a, &b), 1);
  EXPECT_EQ(movcmp(&a, &rook), 1);
  EXPECT_EQ(movcmp(&a, &other), 1);
  EXPECT_EQ(same_move(&a, &rook), 0);
}

// --- SAN writing.

struct SanCase {
  const char* name;
  const char* fen;
  const char* move;
  const char* san;
};
void PrintTo(const SanCase& c, std::ostream* out) { *out << c.name; }

class SanWriting : public ::testing::TestWithParam<SanCase> {};

// The move comes from the generator rather than being built by hand, so it carries the flags that
// the generator sets.
TEST_P(SanWriting, Disambiguates) {
  const SanCase& c = GetParam();
  setup_position(c.fen);
  MOVE m = legal_move(c.move);
  ASSERT_NE(m, 0u) << c.move;
  EXPECT_EQ(san(m), c.san);
}

// The file is preferred, then the rank, then both. In "by_both" queens on a1, a3 and c1 all reach
// b2: a1 shares its file with a3 and its rank with c1, so it needs "Qa1b2", while c1 is alone on
// its file and needs just "Qcb2". A pinned piece does not count as a rival: the knight on d2 is
// pinned by the bishop on a5, so the other one is written "Ne4".
INSTANTIATE_TEST_SUITE_P(
    Positions, SanWriting,
    ::testing::Values(
        SanCase{"knight", START, "g1f3", "Nf3"}, SanCase{"pawn", START, "e2e4", "e4"},
        SanCase{"by_file_b", "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nbd2"},
        SanCase{"by_file_f", "4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "f3d2", "Nfd2"},
        SanCase{"by_rank", "4k3/8/8/R7/8/8/8/R3K3 w - - 0 1", "a1a3", "R1a3"},
        SanCase{"by_both", "4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a1b2", "Qa1b2"},
        SanCase{"by_file_of_three", "4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "c1b2", "Qcb2"},
        SanCase{"pinned_other_knight", "4k3/8/8/b1N5/8/8/3N4/4K3 w - - 0 1", "c5e4", "Ne4"},
        SanCase{"unpinned_other_knight", "4k3/8/8/2N5/8/8/3N4/4K3 w - - 0 1", "c5e4", "Nce4"},
        SanCase{"pawn_capture", "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "exd5"},
        SanCase{"en_passant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
        SanCase{"promotion_check", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", "a8=Q+"},
        SanCase{"underpromotion", "4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8n", "a8=N"},
        SanCase{"promotion_capture", "1n2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", "axb8=Q+"},
        SanCase{"short_castling", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O"},
        SanCase{"long_castling", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", "O-O-O"},
        SanCase{"mate", "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1", "a1a8", "Ra8#"},
        SanCase{"black_capture_check", "4k3/8/8/8/8/8/3r4/3RK3 b - - 0 1", "d2d1", "Rxd1+"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Both rooks reach d1, so the file letter appears until san_nodisamb is set. The flag is global
// and must be cleared again for later tests.
TEST(SanWriting, NoDisambiguationWhileSwitchedOff) {
  setup_position("4k3/8/8/8/8/8/8/R5RK w - - 0 1");
  MOVE m = legal_move("a1d1");
  EXPECT_EQ(san(m), "Rad1");
  san_nodisamb = 1;
  EXPECT_EQ(san(m), "Rd1");
  san_nodisamb = 0;
}

// --- SAN reading.

struct ReadCase {
  const char* name;
  const char* fen;
  const char* text;
  const char* move;  // coordinates, "" for no move
};
void PrintTo(const ReadCase& c, std::ostream* out) { *out << c.name << " \"" << c.text << "\""; }

class SanReading : public ::testing::TestWithParam<ReadCase> {};

// A failed reading must both set the move to 0 and leave a line in the log, so the catcher has to
// be in place before the call.
TEST_P(SanReading, FindsTheMoveOrNothing) {
  const ReadCase& c = GetParam();
  setup_position(c.fen);
  MessageCatcher catcher;
  // The preset value differs from 0, so a result of 0 proves that the reader wrote it.
  MOVE m = 0xffffffff;
  san_to_intern(c.text, &m);
  if (!*c.move) {
    EXPECT_EQ(m, 0u);
    EXPECT_NE(catcher.logged().find("pseudo legal moves"), std::string::npos);
  } else {
    ASSERT_NE(m, 0u) << c.text;
    EXPECT_EQ(coords(m), c.move);
  }
}

constexpr const char* CAPTURE = "4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1";
constexpr const char* EP = "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1";
constexpr const char* MATE = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";
constexpr const char* PROMO = "4k3/P7/8/8/8/8/8/4K3 w - - 0 1";
constexpr const char* PINNED = "4k3/8/8/b1N5/8/8/3N4/4K3 w - - 0 1";
constexpr const char* CASTLE = "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1";
// Reading is looser than writing: marks for check, mate and promotion may be missing or unearned,
// long forms are accepted, and a pawn capture is found by its files, so "exd4" still finds e4d5.
// Piece letters are strict: "nf3" and the German "Sf3" find nothing, and neither do bare
// coordinates like "e2e4".
INSTANTIATE_TEST_SUITE_P(
    Texts, SanReading,
    ::testing::Values(
        ReadCase{"exact", START, "Nf3", "g1f3"}, ReadCase{"pawn", START, "e4", "e2e4"},
        ReadCase{"long_pawn", START, "e2-e4", "e2e4"}, ReadCase{"long_piece", START, "Ng1-f3", "g1f3"},
        ReadCase{"unearned_check", START, "Nf3+", "g1f3"}, ReadCase{"lower_case", START, "nf3", ""},
        ReadCase{"german_letter", START, "Sf3", ""}, ReadCase{"coordinates", START, "e2e4", ""},
        ReadCase{"garbage", START, "xyz", ""}, ReadCase{"empty", START, "", ""},
        ReadCase{"capture", CAPTURE, "exd5", "e4d5"}, ReadCase{"capture_files", CAPTURE, "exd", "e4d5"},
        ReadCase{"capture_wrong_rank", CAPTURE, "exd4", "e4d5"}, ReadCase{"capture_no_x", CAPTURE, "ed5", "e4d5"},
        ReadCase{"en_passant_ep", EP, "ed6ep", "e5d6"}, ReadCase{"en_passant", EP, "exd6", "e5d6"},
        ReadCase{"mate_as_check", MATE, "Ra8+", "a1a8"}, ReadCase{"mate_unmarked", MATE, "Ra8", "a1a8"},
        ReadCase{"promotion", PROMO, "a8=Q+", "a7a8q"}, ReadCase{"promotion_no_marks", PROMO, "a8Q", "a7a8q"},
        ReadCase{"promotion_no_equals", PROMO, "a8Q+", "a7a8q"}, ReadCase{"promotion_long", PROMO, "a7-a8Q", "a7a8q"},
        ReadCase{"promotion_long_equals", PROMO, "a7-a8=Q", "a7a8q"},
        ReadCase{"promotion_knight", PROMO, "a8=N", "a7a8n"}, ReadCase{"promotion_german_long", PROMO, "a7-a8D", ""},
        ReadCase{"pinned_plain", PINNED, "Ne4", "c5e4"}, ReadCase{"over_disambiguated", PINNED, "Nce4", "c5e4"},
        ReadCase{"castling", CASTLE, "O-O", "e1g1"}, ReadCase{"long_castling", CASTLE, "O-O-O", "e1c1"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// The knight on d2 is pinned, so the proper text is "Ne4" and "Nce4" names more than needed.
// Finding it leaves zugliste with pseudo-legal moves: d2e4 is listed, and no entry carries MV_BAD.
// Callers that need legal moves afterwards must generate them again.
TEST(SanReading, OverDisambiguatedFindLeavesThePseudoLegalList) {
  setup_position(PINNED);
  MOVE m;
  san_to_intern("Nce4", &m);
  EXPECT_EQ(coords(m), "c5e4");
  bool pinned_knight_listed = false;
  for (int i = 1; i < zugliste_len; i++) {
    EXPECT_FALSE(zugliste[i] & MV_BAD);
    pinned_knight_listed |= coords(zugliste[i]) == "d2e4";
  }
  EXPECT_TRUE(pinned_knight_listed);
}

// Each text that the writer makes must lead the reader back to the same move, in positions with
// castling, promotions and pins.
TEST(SanReading, RoundTripsEveryLegalMove) {
  for (const char* fen : {START, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                          "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1"}) {
    setup_position(fen);
    gen_game_moves();
    // The moves are copied first because san_to_intern can refill zugliste, which would change the
    // list under the loop.
    MOVE legal[ZUGLISTE_SIZE];
    int n = zugliste_len;
    for (int i = 1; i < n; i++) legal[i] = zugliste[i];
    for (int i = 1; i < n; i++) {
      if (legal[i] & MV_BAD) continue;
      std::string text = san(legal[i]);
      MOVE m;
      san_to_intern(text.c_str(), &m);
      // Compares the whole word, so flags must match as well as squares.
      EXPECT_EQ(m, legal[i]) << fen << " " << text;
    }
  }
}

// --- The printed game.

std::string printed(int long_form, const char* const* moves, int n) {
  // Plays the moves from the start position and returns what print_gamemove wrote. The file, the
  // form and the move number are globals, so they are set after setup_position, which puts zugnr
  // at 0.
  setup_position(START);
  FILE* f = std::tmpfile();
  prnfile = f;
  chess232 = long_form;
  zugnr = 1;
  // zugnr counts plies from 1: odd numbers are White's moves, even ones Black's.
  for (int i = 0; i < n; i++, zugnr++) {
    MOVE m = legal_move(moves[i]);
    // Printed before update_board, while the board still shows the position the move is played
    // from.
    print_gamemove(m);
    update_board(m);
  }
  // Detached before the file is closed, so no later print reaches a closed stream.
  prnfile = nullptr;
  chess232 = 0;
  std::rewind(f);
  char text[256] = "";
  // Reading one byte less than the buffer leaves room for the terminator.
  size_t len = std::fread(text, 1, sizeof text - 1, f);
  text[len] = 0;
  std::fclose(f);
  return text;
}

// The long form numbers the pair, adds German piece letters and puts both moves on one line. The
// short form has neither and gives each move its own line, with a tab before Black's.
TEST(PrintGamemove, ShortAndLongForm) {
  const char* const moves[] = {"g1f3", "g8f6"};
  EXPECT_EQ(printed(1, moves, 2), "  1.   Sg1-f3\t   Sg8-f6\n");
  EXPECT_EQ(printed(0, moves, 2), "g1-f3\n\tg8-f6\n");
}

// The board is not updated between the prints, so all three are White moves from one position. The
// layout follows zugnr alone: setting it to 2 puts the capture b7xa8 in Black's column.
TEST(PrintGamemove, CastlingAndPromotion) {
  setup_position("r3k3/1P6/8/8/8/8/8/4K2R w Kq - 0 1");
  FILE* f = std::tmpfile();
  prnfile = f;
  chess232 = 1;
  zugnr = 1;
  print_gamemove(legal_move("e1g1"));
  zugnr = 2;
  print_gamemove(legal_move("b7a8q"));
  // The last move uses the short form while zugnr stays 2, so it still begins with Black's tab.
  chess232 = 0;
  print_gamemove(legal_move("b7b8n"));
  prnfile = nullptr;
  std::rewind(f);
  char text[256] = "";
  text[std::fread(text, 1, sizeof text - 1, f)] = 0;
  std::fclose(f);
  EXPECT_STREQ(text, "  1.    0-0\t    b7xa8/D\n\tb7-b8/S\n");
}

}  // namespace
