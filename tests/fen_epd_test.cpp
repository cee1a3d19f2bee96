// FEN and EPD: round trips, refusals, EPD operations and records, PGN tags.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "base/game_record.h"
#include "message_catcher.h"
#include "notation/epd_file.h"
#include "notation/fen_epd.h"
#include "notation/pgn_tags.h"
#include "notation/target_moves.h"
#include "notation_support.h"

namespace {

// Carries both counters, so reading it also gives the clock and the move offset, which lie outside
// BOARD, known values.
constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

std::string fen_of(const BOARD& b) {
  char text[FEN_TEXT_SIZE];
  pos_to_fen(b, text);
  return text;
}

std::string epd_of(const BOARD& b) {
  char text[FEN_TEXT_SIZE];
  pos_to_epd(b, text);
  return text;
}

// A file with the given text, rewound.
FILE* text_file(const std::string& text) {
  // A tmpfile is deleted when it is closed, so a test that closes it leaves nothing on disk.
  FILE* f = std::tmpfile();
  std::fputs(text.c_str(), f);
  std::rewind(f);
  return f;
}

class FenRoundTrip : public ::testing::TestWithParam<const char*> {};

// The comparison is character by character, so each parameter must already be in the form the
// writer produces, with the rights in KQkq order. The text is written straight after the read,
// while the counters the reader left in globals still belong to this position.
TEST_P(FenRoundTrip, WritesBackTheSameText) {
  setup_position(START);
  BOARD b;
  ASSERT_EQ(fen_to_pos(GetParam(), &b), 0);
  EXPECT_EQ(fen_of(b), GetParam());
}

// The en passant entries have the pushed pawn in place (d4 for d3, d5 for d6); the reader drops a
// square that does not fit, and the text would come back with "-".
INSTANTIATE_TEST_SUITE_P(Positions, FenRoundTrip,
                         ::testing::Values(START,
                                           "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
                                           "rnbqkbnr/pppp1ppp/8/8/3Pp3/8/PPP1PPPP/RNBQKBNR b KQkq d3 0 3",
                                           "rnbqkbnr/ppp1pppp/8/3pP3/8/8/PPPP1PPP/RNBQKBNR w KQkq d6 0 3",
                                           "4k3/8/8/8/8/8/8/4K2R w K - 12 40", "8/8/8/8/8/8/8/K6k b - - 99 0"));

// Squares count from a1 = 0 along the ranks, so e8 is 7 * 8 + 4 = 60. The move number is stored
// less one, 31 giving an offset of 30, while the board's own move_counter starts at 0 whatever the
// FEN says.
TEST(FenReader, CountersAndFields) {
  BOARD b;
  ASSERT_EQ(fen_to_pos("r3k2r/8/8/8/8/8/8/R3K2R b Qk - 7 31", &b), 0);
  EXPECT_EQ(b.rbtm, BLACK);
  EXPECT_EQ(b.castling, CR_WQ | CR_BK);
  EXPECT_EQ(b.ep, NO_EP);
  EXPECT_EQ(b.sq[0], WROOK);
  EXPECT_EQ(b.sq[60], BKING);
  EXPECT_EQ(b.move_counter, 0);
  EXPECT_EQ(locations[1].halfmove, 7);
  EXPECT_EQ(Zugnr_Offset, 30);
  // Move number 0 is accepted and not raised to 1, which makes the offset -1.
  ASSERT_EQ(fen_to_pos("4k3/8/8/8/8/8/8/4K3 w - - 0 0", &b), 0);
  EXPECT_EQ(Zugnr_Offset, -1);
  EXPECT_EQ(epd_of(b), "4k3/8/8/8/8/8/8/4K3 w - -");
}

// Fields the reader drops while it accepts the position.
struct DroppedCase {
  const char* name;
  const char* fen;
  // The rights expected to remain, as a mask of CR_ bits.
  int castling;
  // The square number expected to remain, or NO_EP once the field is dropped.
  int ep;
  const char* shown;  // message expected, "" for none
};
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// struct; failures then show the case's name instead of its raw bytes.
void PrintTo(const DroppedCase& c, std::ostream* out) { *out << c.name; }

class FenDrops : public ::testing::TestWithParam<DroppedCase> {};

// A dropped field is no refusal: the result is still 0. A lost castling right is announced, one
// message for each letter, while an en passant square disappears silently.
TEST_P(FenDrops, KeepsOnlyWhatFitsThePosition) {
  const DroppedCase& c = GetParam();
  MessageCatcher catcher;
  BOARD b;
  ASSERT_EQ(fen_to_pos(c.fen, &b), 0) << catcher.shown();
  EXPECT_EQ(b.castling, c.castling);
  EXPECT_EQ(b.ep, c.ep);
  EXPECT_EQ(catcher.shown(), c.shown);
}

// A missing rook on h1 costs only K, but a king on f8 costs both k and q. Square d6 is 5 * 8 + 3 =
// 43 and d3 is 2 * 8 + 3 = 19. With a knight on d7 the pawn on d5 cannot have just come from
// there, so d6 is dropped although the pawn itself is in place.
INSTANTIATE_TEST_SUITE_P(
    Fields, FenDrops,
    ::testing::Values(
        DroppedCase{"rook_missing", "r3k2r/8/8/8/8/8/8/R3K3 w KQkq - 0 1", CR_WQ | CR_BK | CR_BQ, NO_EP,
                    "Fehler im Rochaderecht: <K>\n|"},
        DroppedCase{"king_moved", "r4k1r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", CR_WK | CR_WQ, NO_EP,
                    "Fehler im Rochaderecht: <k>\n|Fehler im Rochaderecht: <q>\n|"},
        DroppedCase{"ep_fits", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 0, 43, ""},
        DroppedCase{"ep_without_pawn", "4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1", 0, NO_EP, ""},
        DroppedCase{"ep_wrong_side", "4k3/8/8/3pP3/8/8/8/4K3 b - d6 0 1", 0, NO_EP, ""},
        DroppedCase{"ep_square_behind_taken", "4k3/3n4/8/3pP3/8/8/8/4K3 w - d6 0 1", 0, NO_EP, ""},
        DroppedCase{"ep_black_fits", "4k3/8/8/8/3Pp3/8/8/4K3 b - d3 0 1", 0, 19, ""}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Positions the reader refuses, with the message it shows.
struct RefusalCase {
  const char* name;
  const char* fen;
  const char* shown;
};
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class FenRefusals : public ::testing::TestWithParam<RefusalCase> {};

// START is read first so that the board and the counters hold known values before the refused text
// arrives. A reader that stored fields as it went along, before checking the whole text, would
// fail here.
TEST_P(FenRefusals, ReportsAndChangesNothing) {
  const RefusalCase& c = GetParam();
  BOARD b;
  ASSERT_EQ(fen_to_pos(START, &b), 0);
  // These two lie outside BOARD, so the memcmp below does not cover them and they are compared
  // separately.
  int offset = Zugnr_Offset, clock = locations[1].halfmove;
  BOARD before = b;
  MessageCatcher catcher;
  EXPECT_EQ(fen_to_pos(c.fen, &b), -1);
  EXPECT_EQ(std::memcmp(&b, &before, sizeof b), 0);
  EXPECT_EQ(Zugnr_Offset, offset);
  EXPECT_EQ(locations[1].halfmove, clock);
  const std::string& shown = catcher.shown();
  EXPECT_NE(shown.find(c.shown), std::string::npos) << shown;
  // The prefix is cut to "_to_pos: " so that it does not depend on which reader function names
  // itself in the log. The log must also hold the refused text, which the shown message need not.
  EXPECT_NE(catcher.logged().find("_to_pos: "), std::string::npos);
  EXPECT_NE(catcher.logged().find(c.shown), std::string::npos);
  EXPECT_NE(catcher.logged().find(c.fen), std::string::npos);
}

// The cases follow the order of the fields in a FEN. In "seven_and_two" the last rank adds up to 5
// + 2 + 2 = 9 files. Messages about the en passant square and the counters quote two characters,
// with blanks standing in where the text has ended: "x 1" is quoted as <x > and a missing field as
// <  >. The side and castling messages quote one.
INSTANTIATE_TEST_SUITE_P(
    Texts, FenRefusals,
    ::testing::Values(
        RefusalCase{"nine_empty", "rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "zu viele Felder"},
        RefusalCase{"nine_men", "rnbqkbnrr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "zu viele Felder"},
        RefusalCase{"seven_and_two", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQK2NR w KQkq - 0 1",
                    "zu viele Felder"},
        RefusalCase{"bad_letter", "rnbqkbnr/ppppxppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "fehlerhafte Figur x"},
        RefusalCase{"cut_in_placement", "rnbqkbnr/pppppppp/8", "Stellung unvollstaendig"},
        RefusalCase{"no_white_king", "4k3/8/8/8/8/8/8/8 w - - 0 1", "Koenig"},
        RefusalCase{"empty_board", "8/8/8/8/8/8/8/8 w - - 0 1", "Koenig"},
        RefusalCase{"two_black_kings", "4k2k/8/8/8/8/8/8/4K3 w - - 0 1", "Koenig"},
        RefusalCase{"pawn_on_eighth", "3Pk3/8/8/8/8/8/8/4K3 w - - 0 1", "Bauer auf d8"},
        RefusalCase{"pawn_on_first", "4k3/8/8/8/8/8/8/p3K3 w - - 0 1", "Bauer auf a1"},
        RefusalCase{"side_not_to_move_in_check", "4k3/8/8/8/8/8/8/4K2r b - - 0 1", "im Schach"},
        RefusalCase{"bad_side", "4k3/8/8/8/8/8/8/4K3 x - - 0 1", "Fehler in Farbe am Zug: <x>\n"},
        RefusalCase{"bad_castling_letter", "r3k2r/8/8/8/8/8/8/R3K2R w KQxq - 0 1", "Fehler im Rochaderecht: <x>\n"},
        RefusalCase{"ends_in_castling", "4k3/8/8/8/8/8/8/4K3 w -", "Fehler im Rochaderecht: < >\n"},
        RefusalCase{"ep_rank_four", "4k3/8/8/8/4P3/8/8/4K3 b - e4 0 1", "Fehler in EnPassantFeld: <e4>\n"},
        RefusalCase{"ep_missing", "4k3/8/8/8/8/8/8/4K3 w - ", "Fehler in EnPassantFeld: <  >\n"},
        RefusalCase{"no_counters", "4k3/8/8/8/8/8/8/4K3 w - -", "Fehler in 50 ZuegeZaehler: <  >\n"},
        RefusalCase{"bad_clock", "4k3/8/8/8/8/8/8/4K3 w - - x 1", "Fehler in 50 ZuegeZaehler: <x >\n"},
        RefusalCase{"negative_clock", "4k3/8/8/8/8/8/8/4K3 w - - -3 1", "Fehler in 50 ZuegeZaehler: <-3>\n"},
        RefusalCase{"no_move_number", "4k3/8/8/8/8/8/8/4K3 w - - 0", "Fehler in ZugOffset: <  >\n"},
        RefusalCase{"bad_move_number", "4k3/8/8/8/8/8/8/4K3 w - - 0 zz", "Fehler in ZugOffset: <zz>\n"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(FenReader, NullAndHugeTextsAreSafe) {
  BOARD b;
  MessageCatcher catcher;
  EXPECT_EQ(fen_to_pos(nullptr, &b), -1);
  // Already the ninth pawn overfills the first rank, so the length alone is not what gets this
  // text refused.
  std::string huge = std::string(5000, 'p');
  EXPECT_EQ(fen_to_pos(huge.c_str(), &b), -1);
  // Twenty nines do not fit into 64 bits. The reader accepts them all the same, and the offset
  // must stay positive, which a wrapped negative number would not; the exact value is left open.
  std::string counters = "4k3/8/8/8/8/8/8/4K3 w - - 99999999999999999999 99999999999999999999";
  ASSERT_EQ(fen_to_pos(counters.c_str(), &b), 0);
  EXPECT_GT(Zugnr_Offset, 0);
}

// --- Position lines and EPD operations.

struct SkipCase {
  const char* line;
  const char* rest;  // nullptr: no position line
};
void PrintTo(const SkipCase& c, std::ostream* out) { *out << "\"" << c.line << "\""; }

class SkipEpdfen : public ::testing::TestWithParam<SkipCase> {};

// An empty string and nullptr mean different things: the first is a position without operations,
// the second a line that is no position at all. Callers have to test for nullptr before they read
// the rest.
TEST_P(SkipEpdfen, FindsTheOperations) {
  const SkipCase& c = GetParam();
  const char* rest = skip_epdfen(c.line);
  if (!c.rest) {
    EXPECT_EQ(rest, nullptr);
  } else {
    ASSERT_NE(rest, nullptr);
    EXPECT_STREQ(rest, c.rest);
  }
}

// Counters after the en passant field are skipped too, so a full FEN leaves "". The blank behind
// them stays (" c0 ..."), whereas without counters the rest starts directly at the first
// operation. A placement of seven ranks is no position line.
INSTANTIATE_TEST_SUITE_P(
    Lines, SkipEpdfen,
    ::testing::Values(SkipCase{"4k3/8/8/8/8/8/8/4K3 w - - bm Nf3 Ng5; id \"x\";", "bm Nf3 Ng5; id \"x\";"},
                      SkipCase{"  4k3/8/8/8/8/8/8/4K3 b KQkq e3 hmvc 3;", "hmvc 3;"},
                      SkipCase{"4k3/8/8/8/8/8/8/4K3 w - - 0 1", ""},
                      SkipCase{"4k3/8/8/8/8/8/8/4K3 w - - 0 1 c0 \"x\"", " c0 \"x\""},
                      SkipCase{"4k3/8/8/8/8/8/8/4K3 w - -", ""}, SkipCase{"4k3/8/8/8/8/8/4K3 w - -", nullptr},
                      SkipCase{"4k3/8/8/8/8/8/8/4K3 x - -", nullptr}, SkipCase{"4k3/8/8/8/8/8/8/4K3 w KQz -", nullptr},
                      SkipCase{"echo hello", nullptr}, SkipCase{"", nullptr}));

class EpdOperations : public ::testing::Test {
 protected:
  // epd_to_pos delivers its targets in globals, so they are cleared here; otherwise a test that
  // expects no targets could see those of the one before.
  void SetUp() override {
    setup_position(START);
    zugnr = 1;
    seeked_movcnt = 0;
    target_avoid = 0;
  }
};

TEST_F(EpdOperations, BestMovesGoToTheTargets) {
  ASSERT_EQ(epd_to_pos("r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - bm Bb5 Bc4; id \"x\";",
                       &board),
            0);
  ASSERT_EQ(seeked_movcnt, 2);
  // Above the low 16 bits, which are not checked, a move holds the target square in the upper byte
  // and the origin in the lower: b5 is 4 * 8 + 1 = 33 and f1 is 5.
  EXPECT_EQ(target_moves[0] >> 16, (33u << 8) | 5u);  // f1-b5
  EXPECT_EQ(target_moves[1] >> 16, (26u << 8) | 5u);  // f1-c4
  EXPECT_EQ(target_avoid, 0);
}

// The clock comes from hmvc and the move number from fmvn, here given in the opposite order to a
// FEN; written back they appear as "7 20". The pawn move reads as e4 = 28 to d5 = 35.
TEST_F(EpdOperations, AvoidMovesAndCounters) {
  ASSERT_EQ(epd_to_pos("4k3/8/8/3p4/4P3/8/8/4K3 w - - am exd5; fmvn 20; hmvc 7; id \"y\";", &board), 0);
  ASSERT_EQ(seeked_movcnt, 1);
  EXPECT_EQ(target_moves[0] >> 16, (35u << 8) | 28u);  // e4xd5
  EXPECT_EQ(target_avoid, 1);
  EXPECT_EQ(fen_of(board), "4k3/8/8/3p4/4P3/8/8/4K3 w - - 7 20");
}

// The counter is the only operation, so it must be found directly behind the en passant field; 20
// gives an offset of 19. Reading an EPD also starts the game history: the position is entered as
// the first board, and its location is marked irreversible.
TEST_F(EpdOperations, FirstOperationCountersAndHistory) {
  ASSERT_EQ(epd_to_pos("4k3/8/8/8/8/8/8/4K2R w K - fmvn 20;", &board), 0);
  EXPECT_EQ(Zugnr_Offset, 19);
  EXPECT_EQ(seeked_movcnt, 0);
  EXPECT_EQ(locations[1].irreversible, 1);
  EXPECT_EQ(locations[1].castling, CR_WK);
  EXPECT_EQ(game_boards[0].sq[7], WROOK);
}

// Five moves are given and four are kept. The surplus is reported, but the position is still
// accepted with result 0.
TEST_F(EpdOperations, AtMostFourTargets) {
  MessageCatcher catcher;
  ASSERT_EQ(epd_to_pos("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - bm e4 d4 c4 Nf3 Nc3;", &board), 0);
  EXPECT_EQ(seeked_movcnt, 4);
  EXPECT_NE(catcher.shown().find("zu viele Zielzuege!"), std::string::npos);
}

// With both am and bm the moves to find are kept; castling with zeros, check marks and
// annotations are read; a move that does not parse is not stored.
TEST_F(EpdOperations, TargetTextsAreReadLoosely) {
  // Kd1 comes first and is still discarded once bm follows. Of the four bm moves Zz9 is passed
  // over without leaving a gap, so Kf2 lands in slot 2. Castling is stored as the king's move, e1
  // = 4 to g1 = 6.
  MessageCatcher catcher;
  ASSERT_EQ(epd_to_pos("4k3/8/8/8/8/8/8/4K2R w K - am Kd1; bm 0-0!? Rh8+ Zz9 Kf2!;", &board), 0);
  ASSERT_EQ(seeked_movcnt, 3);
  EXPECT_EQ(target_moves[0] >> 16, (6u << 8) | 4u);  // e1-g1
  EXPECT_EQ(target_moves[1] >> 16, (63u << 8) | 7u);  // h1-h8
  EXPECT_EQ(target_moves[2] >> 16, (13u << 8) | 4u);  // e1-f2
  EXPECT_EQ(target_avoid, 0);
  EXPECT_NE(catcher.logged().find("am neben bm"), std::string::npos);
  EXPECT_NE(catcher.logged().find("Zielzug <Zz9> nicht erkannt"), std::string::npos);
}

// The first text has a valid bm in front of the bad counter. The target count must still be 0
// afterwards, so targets may take effect only once all operations have been read without error.
TEST_F(EpdOperations, BadCounterChangesNothing) {
  BOARD before = board;
  int offset = Zugnr_Offset;
  MessageCatcher catcher;
  EXPECT_EQ(epd_to_pos("4k3/8/8/8/8/8/8/4K3 w - - bm Kd2; fmvn x;", &board), -1);
  EXPECT_EQ(epd_to_pos("4k3/8/8/8/8/8/8/4K3 w - - hmvc ;", &board), -1);
  EXPECT_EQ(std::memcmp(&board, &before, sizeof board), 0);
  EXPECT_EQ(Zugnr_Offset, offset);
  EXPECT_EQ(seeked_movcnt, 0);
  EXPECT_NE(catcher.logged().find("epd_to_pos: Fehler in ZugOffset: <x;>"), std::string::npos);
  EXPECT_NE(catcher.shown().find("Fehler in 50 ZuegeZaehler: <;"), std::string::npos);
}

// The rights and the side are changed directly on the board, which shows that the writer takes
// them from there and puts "-" when no right is left.
TEST(EpdWriter, EmptyFieldsAndRights) {
  BOARD b;
  ASSERT_EQ(fen_to_pos("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", &b), 0);
  EXPECT_EQ(epd_of(b), "r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
  b.castling = 0;
  b.rbtm = BLACK;
  EXPECT_EQ(epd_of(b), "r3k2r/8/8/8/8/8/8/R3K2R b - -");
}

// --- EPD files.

TEST(EpdRecords, PositionLineEndsARecord) {
  // The caller reads the first line and hands it over; read_epd_line goes on from there. The junk
  // line is counted as skipped, the echo line is not. The text receives only the operations, the
  // fen buffer the whole line without its newline.
  FILE* f = text_file("junk line\necho a comment\n4k3/8/8/8/8/8/8/4K3 w - - bm Kd2; id \"r1\";\n");
  char line[EPD_LINE_SIZE], text[132], fen[EPD_LINE_SIZE];
  std::fgets(line, sizeof line, f);
  int skipped = 0;
  ASSERT_EQ(read_epd_line(f, &skipped, line, sizeof line, text, sizeof text, fen), 1);
  EXPECT_EQ(skipped, 1);
  EXPECT_STREQ(text, "bm Kd2; id \"r1\";");
  EXPECT_STREQ(fen, "4k3/8/8/8/8/8/8/4K3 w - - bm Kd2; id \"r1\";");
  // The record must end with its position line, and nothing behind it may have been consumed.
  EXPECT_FALSE(std::fgets(line, sizeof line, f));
  std::fclose(f);
}

// Here the record ends at the srch line. Its text joins the echo text and the command into "first
// srch 5", while the position comes from the svfe line in between.
TEST(EpdRecords, SearchGroupTakesItsPositionFromSvfe) {
  FILE* f = text_file("echo first\nsvfe 4k3/8/8/8/8/8/8/4K3 w - -\nsrch 5\nsrch 6\n");
  char line[EPD_LINE_SIZE], text[132], fen[EPD_LINE_SIZE] = "";
  std::fgets(line, sizeof line, f);
  int skipped = 0;
  ASSERT_EQ(read_epd_line(f, &skipped, line, sizeof line, text, sizeof text, fen), 1);
  EXPECT_STREQ(text, "first srch 5");
  EXPECT_STREQ(fen, "4k3/8/8/8/8/8/8/4K3 w - -");
  std::fgets(line, sizeof line, f);
  // The echo text was used up by the first record, so this one starts with the blank. A caller
  // that does not want the position may pass nullptr for it.
  ASSERT_EQ(read_epd_line(f, &skipped, line, sizeof line, text, sizeof text, nullptr), 1);
  EXPECT_STREQ(text, " srch 6");
  EXPECT_EQ(skipped, 0);
  std::fclose(f);
}

// Ten bytes hold nine characters and the terminator: c0, a blank, the quote and five y.
TEST(EpdRecords, TextIsCutToItsBuffer) {
  FILE* f = text_file(std::string("4k3/8/8/8/8/8/8/4K3 w - - c0 \"") + std::string(3000, 'y') + "\";\n");
  char line[EPD_LINE_SIZE], text[10], fen[EPD_LINE_SIZE];
  std::fgets(line, sizeof line, f);
  int skipped = 0;
  ASSERT_EQ(read_epd_line(f, &skipped, line, sizeof line, text, sizeof text, fen), 1);
  EXPECT_STREQ(text, "c0 \"yyyyy");
  std::fclose(f);
}

TEST(EpdRecords, ReadEpdPosTakesTheNumberedLine) {
  setup_position(START);
  zugnr = 1;
  seeked_movcnt = 0;
  FILE* f = text_file(
      "4k3/8/8/8/8/8/8/4K3 w - - id \"1\";\n4k3/8/8/8/8/8/8/3QK3 w - - bm Qd8+; id \"2\";\nnothing\n");
  char text[132];
  // Lines are numbered from 1. Besides filling the board this carries out the operations, so the
  // bm move arrives in the target list.
  ASSERT_EQ(read_epd_pos(f, 2, &board, text, sizeof text), 0);
  EXPECT_STREQ(text, "bm Qd8+; id \"2\";");
  EXPECT_EQ(board.sq[3], WQUEEN);
  EXPECT_EQ(seeked_movcnt, 1);
  std::rewind(f);
  MessageCatcher catcher;
  EXPECT_EQ(read_epd_pos(f, 3, &board, text, sizeof text), -1);
  std::rewind(f);
  EXPECT_EQ(read_epd_pos(f, 9, &board, text, sizeof text), -1);
  std::fclose(f);
}

// --- PGN tags.

struct TagCase {
  const char* name;
  const char* tags;
  int result;
  const char* gameinfo;  // nullptr: not checked
  const char* logged;    // nullptr: not checked
};
void PrintTo(const TagCase& c, std::ostream* out) { *out << c.name; }

class PgnTags : public ::testing::TestWithParam<TagCase> {};

// The caller reads the first line, and after success the same buffer holds the first line behind
// the tags, ready for the move reader. Errors are expected in the log alone; nothing may be shown
// to the user.
TEST_P(PgnTags, ReadsTheRoster) {
  const TagCase& c = GetParam();
  FILE* f = text_file(std::string(c.tags) + "\n1. e4 e5 *\n");
  char line[256], gameinfo[GAMEINFO_SIZE] = "";
  char* fen = nullptr;
  ASSERT_TRUE(std::fgets(line, sizeof line, f));
  MessageCatcher catcher;
  EXPECT_EQ(getgameinfo(f, line, gameinfo, &fen, sizeof line), c.result) << catcher.logged();
  if (c.gameinfo) {
    EXPECT_STREQ(gameinfo, c.gameinfo);
    EXPECT_STREQ(line, "1. e4 e5 *\n");
  }
  if (c.logged) {
    EXPECT_NE(catcher.logged().find(c.logged), std::string::npos) << catcher.logged();
  }
  EXPECT_EQ(catcher.shown(), "");
  std::fclose(f);
}

// The names are joined by literal concatenation, so the arguments must be string literals. The
// text ends in a newline so that further tags can follow it.
#define ROSTER(white, black)                                                                                \
  "[Event \"Cup\"]\n[Site \"Town\"]\n[Date \"1999.01.02\"]\n[Round \"3\"]\n[White \"" white "\"]\n[Black \"" \
  black "\"]\n[Result \"1-0\"]\n"
// The names share 27 columns, followed by a blank: 12 + 3 for the dash + 12. A short name gives
// its room to a long one, as 20 + 3 + 3 = 26 still fits, but two long names are cut to 12 each. A
// missing Round is accepted and leaves "()", while a missing Date or a repeated tag makes the call
// fail.
INSTANTIATE_TEST_SUITE_P(
    Games, PgnTags,
    ::testing::Values(
        TagCase{"seven_tags", "\n  \n" ROSTER("Anna", "Bert"), 0,
                "Anna         - Bert         1-0 1999 (3) Town Cup", nullptr},
        TagCase{"wide_names", ROSTER("Anna Anderson-Berger", "Bob"), 0,
                "Anna Anderson-Berger - Bob  1-0 1999 (3) Town Cup", nullptr},
        TagCase{"long_names_cut", ROSTER("Abcdefghijklm", "Nopqrstuvwxyz"), 0,
                "Abcdefghijkl - Nopqrstuvwxy 1-0 1999 (3) Town Cup", nullptr},
        TagCase{"white_unknown", ROSTER("?", "Bert"), 0, "Bert                        1-0 1999 (3) Town Cup",
                nullptr},
        TagCase{"unknown_place",
                "[Event \"?\"]\n[Site \"?\"]\n[Date \"1999\"]\n[White \"A\"]\n[Black \"B\"]\n[Result \"*\"]", 0,
                "A            - B              * 1999 ()  ", nullptr},
        TagCase{"no_date", "[Event \"Cup\"]\n[Site \"Town\"]\n[White \"A\"]\n[Black \"B\"]\n[Result \"*\"]", -1,
                nullptr, "getgameinfo: nur 5 Tags gefunden!"},
        TagCase{"repeated_tag", ROSTER("A", "B") "[Result \"1-0\"]", -1, nullptr, "nur 7 Tags gefunden!"},
        TagCase{"leading_blank", " [Event \"Cup\"]", -1, nullptr, "Problem beim Ueberlesen von Blanks"},
        TagCase{"no_bracket", "1. e4", -1, nullptr, "getgameinfo: [ fehlt, line= <1. e4"},
        TagCase{"no_quotes", "[Event Cup]", -1, nullptr, "kein \" gefunden"},
        TagCase{"no_blank", "[Event\"Cup\"]", -1, nullptr, "kein Blank gefunden"}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// Both tags together hand the start position over through the pointer, without the quotes.
TEST(PgnTags, SetUpHandsOverTheFen) {
  FILE* f = text_file(ROSTER("A", "B") "[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/8/4K3 w - - 0 1\"]\n\n1. Kd2 *\n");
  char line[256], gameinfo[GAMEINFO_SIZE];
  char* fen = nullptr;
  std::fgets(line, sizeof line, f);
  ASSERT_EQ(getgameinfo(f, line, gameinfo, &fen, sizeof line), 0);
  ASSERT_NE(fen, nullptr);
  EXPECT_STREQ(fen, "4k3/8/8/8/8/8/8/4K3 w - - 0 1");
  EXPECT_STREQ(line, "1. Kd2 *\n");
  // The pointer still holds the first game's position here. A game without the tags must reset it
  // to null, or it would be played from the wrong start. With no moves behind the tags the line
  // comes back empty.
  FILE* g = text_file(ROSTER("A", "B"));
  std::fgets(line, sizeof line, g);
  ASSERT_EQ(getgameinfo(g, line, gameinfo, &fen, sizeof line), 0);
  EXPECT_EQ(fen, nullptr);
  EXPECT_STREQ(line, "");
  std::fclose(f);
  std::fclose(g);
}

// Blank lines before a game are skipped, so a file that has nothing else runs to its end and gives
// -1.
TEST(PgnTags, EndOfFileBeforeAGame) {
  FILE* f = text_file("\n\n");
  char line[256] = "\n", gameinfo[GAMEINFO_SIZE];
  char* fen;
  EXPECT_EQ(getgameinfo(f, line, gameinfo, &fen, sizeof line), -1);
  std::fclose(f);
}

}  // namespace
