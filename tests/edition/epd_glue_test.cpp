// The EPD Kit on the tablebase layer and its glue: the score mapping, the position the kit is
// given, the set-up from the environment and by command, agreement with the main tablebase
// probe, and the lists of the Nalimov tables a search found or missed.
#include <cstdlib>
#include <ostream>
#include <random>

#include "base/game_record.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/search_data.h"
#include "edition_support.h"
#include "epd_glue.h"
#include "epd_kit.h"
#include "process_driver.h"
#include "scripted_input.h"
#include "shared/run_mode.h"
#include "tables/tb_probe.h"
#include "tables/tbkit.h"

namespace {

// r is the kit's score, ply the distance of the node from the root, and value the score expected
// on the engine's scale.
struct GlueCase {
  int r, ply, value;
  const char* name;
};
void PrintTo(const GlueCase& c, std::ostream* os) { *os << c.name; }

class GlueValueTest : public OldEditionTest, public ::testing::WithParamInterface<GlueCase> {};

TEST_P(GlueValueTest, KitScoreOnTheEnginesScale) {
  EXPECT_EQ(epdglue_value(GetParam().r, GetParam().ply), GetParam().value);
}

// Ordinary scores go from 100 to 64 for a pawn, so -250 gives -160. A mate score 32767 - n becomes
// 32767 - 64 (n + 1): 32766 gives 32639. Very deep mates are clamped to 16447 plus 64 for each ply
// of the node, so ply 10 gives 17087. Short of the clamp the ply changes nothing, as the last row
// shows with n = 67 at ply 20.
INSTANTIATE_TEST_SUITE_P(
    Scores, GlueValueTest,
    ::testing::Values(GlueCase{100, 0, 64, "pawn"}, GlueCase{-250, 0, -160, "minus_two_and_a_half"},
                      GlueCase{0, 0, 0, "draw"}, GlueCase{32766, 0, 32639, "mate_in_one"},
                      GlueCase{32767, 0, 32703, "top"}, GlueCase{-32767, 0, -32703, "mated"},
                      GlueCase{30720, 0, 16447, "deepest_win_clamped"}, GlueCase{-30719, 0, -16447, "deepest_loss_clamped"},
                      GlueCase{30720, 10, 16447 + 640, "clamped_for_its_ply"}, GlueCase{32700, 20, 32767 - 64 * 68, "kept"}),
    [](const auto& i) { return std::string(i.param.name); });

// Gaviota's three-men tables in both the kit and the main probe.
class KitTest : public OldEditionTest {
 protected:
  void SetUp() override {
    OldEditionTest::SetUp();
    // A skip here leaves out the test body, but TearDown still runs, so it must also cope with a
    // kit that was never set up.
    if (!have_gtb()) GTEST_SKIP() << "no tables in " << gtb_dir;
    // The path, the kit's switch and the limit are all set before epdglue_init, which looks for
    // the files.
    std::snprintf(epd_tbpath, sizeof epd_tbpath, "%s", gtb_dir.c_str());
    epdkit_on = 1;
    EGTBlimit = 4;
    epdglue_init();
    tb_kit_use = 1;
  }
  void TearDown() override {
    // The main probe's tables are given up first, while the older edition is still in place.
    use_tables("");
    OldEditionTest::TearDown();
  }
};

TEST_F(KitTest, FindsTheTenFilesAndSaysSo) {
  EXPECT_NE(log_.text().find("EPDGLUE: EPD Kit revision date: 1996.04.21\nEPDGLUE: \n"), std::string::npos);
  EXPECT_NE(log_.text().find("EPDGLUE: 10 tablebase file(s) found in the " + gtb_dir + " directory.\n"), std::string::npos)
      << log_.text();
  // The number of men the search probes the kit for is taken from EGTBlimit.
  EXPECT_EQ(tb_kit_men, 4);
}

TEST_F(KitTest, AgreesWithTheMainProbeBothSidesToMove) {
  use_tables(gtb_dir);
  std::mt19937 rng(22);
  const char* materials[] = {"Q", "R", "P"};
  int compared = 0;
  for (const char* piece : materials)
    for (int n = 0; n < 300; n++) {
      int wk = int(rng() % 64), bk = int(rng() % 64), x = int(rng() % 64);
      // Draws with two men on one square, touching kings or a pawn on the first or last rank are
      // no legal positions and are dropped, not drawn again.
      if (wk == bk || x == wk || x == bk) continue;
      if (std::abs(wk % 8 - bk % 8) <= 1 && std::abs(wk / 8 - bk / 8) <= 1) continue;
      if (piece[0] == 'P' && (x < 8 || x >= 56)) continue;
      for (char stm : {'w', 'b'}) {
        char rows[8][9] = {};
        for (auto& r : rows) std::snprintf(r, sizeof r, "........");
        // Row 0 is the eighth rank, as in a FEN, while square 0 is a1, hence the 7 - rank. Square
        // 12, e2, lands in rows[6][4].
        rows[7 - wk / 8][wk % 8] = 'K';
        rows[7 - bk / 8][bk % 8] = 'k';
        rows[7 - x / 8][x % 8] = piece[0];
        std::string fen;
        // Runs of empty squares are written as one digit, which must come out before the next man
        // and at the end of the rank: "....K..." becomes "4K3".
        for (int r = 0; r < 8; r++) {
          int empty = 0;
          for (int f = 0; f < 8; f++) {
            if (rows[r][f] == '.') {
              empty++;
              continue;
            }
            if (empty) fen += char('0' + empty);
            empty = 0;
            fen += rows[r][f];
          }
          if (empty) fen += char('0' + empty);
          if (r < 7) fen += '/';
        }
        fen += std::string(" ") + stm + " - - 0 1";
        setup_any(fen);
        // The side not to move in check is no position of the tables.
        if (attack_map[kingsq[1 - jntm]] & tmloc[jntm]) continue;
        int kit = 0, main = 0;
        int got_kit = epdglue_probe(0, jntm, &kit);
        // With tb_kit_use off, probe_egtb has to answer from the main tables; otherwise the kit
        // could be compared with itself.
        tb_kit_use = 0;
        int got_main = probe_egtb(0, jntm, &main);
        tb_kit_use = 1;
        // Both probes must agree on whether there is a score at all before the scores are
        // compared.
        ASSERT_EQ(got_kit, got_main) << fen;
        if (got_kit) {
          EXPECT_EQ(kit, main) << fen;
        }
        compared += got_kit;
      }
    }
  // At most 1800 positions are tried, three materials by 300 draws by two sides. The floor shows
  // that the skips and the probes without a score did not empty the test.
  EXPECT_GT(compared, 1000);
}

TEST_F(KitTest, MateInOneAndTheMatedSide) {
  setup_any("6k1/8/6K1/8/8/8/8/R7 w - - 0 1");
  int v;
  ASSERT_EQ(epdglue_probe(0, WHITE, &v), 1);
  // The mate is one ply away: 32767 - 64 * 2. In the second position the side to move is mated
  // already, -(32767 - 64).
  EXPECT_EQ(v, 32639);
  setup_any("R5k1/8/6K1/8/8/8/8/8 b - - 0 1");
  ASSERT_EQ(epdglue_probe(0, BLACK, &v), 1);
  EXPECT_EQ(v, -32703);
}

TEST_F(KitTest, NoTableNoScore) {
  setup_any("6k1/8/6K1/8/8/8/r7/R7 w - - 0 1");  // KRKR: no four-men table here
  // Starts at a value no miss gives, so the check below proves that the probe writes 0 when it has
  // no table.
  int v = 99;
  EXPECT_EQ(epdglue_probe(0, WHITE, &v), 0);
  EXPECT_EQ(v, 0);
}

TEST_F(KitTest, CastlingBitsPassUnchangedAndEnPassantAsItsSquare) {
  setup_any("4k2r/8/8/8/8/8/8/4K3 b k - 0 1");
  int v;
  EXPECT_EQ(epdglue_probe(0, BLACK, &v), 0);  // a position with castling rights has no score
  // The kit's position is filled in although the probe gives no score, so it can be looked at
  // after a refusal.
  EXPECT_EQ(epdkit_position().castling, 4);
  EXPECT_EQ(epdkit_position().side, 1);
  EXPECT_EQ(epdkit_position().ep, -1);
  setup_any("8/8/8/3pP3/8/8/8/K6k w - d6 0 2");
  epdglue_probe(0, WHITE, &v);
  EXPECT_EQ(epdkit_position().castling, 0);
  // The engine marks a missing en passant square with 0, the kit with -1. Here it is d6, 5 * 8 + 3
  // = 43.
  EXPECT_EQ(epdkit_position().ep, epsq[0] ? epsq[0] : -1);
  EXPECT_EQ(epdkit_position().ep, 43);
  // The kit numbers Black's men six above White's: pawns 0 and 6, kings 5 and 11.
  EXPECT_EQ(epdkit_position().squares[36], 0);   // e5: White pawn
  EXPECT_EQ(epdkit_position().squares[35], 6);   // d5: Black pawn
  EXPECT_EQ(epdkit_position().squares[7], 11);   // h1: Black king
  EXPECT_EQ(epdkit_position().squares[0], 5);    // a1: White king
  EXPECT_EQ(epdkit_position().squares[62], EPDKIT_EMPTY);
}

TEST_F(KitTest, TheSearchMatesWithTheKitAtItsNodes) {
  setup_any("8/8/8/4k3/8/8/8/1R2K3 w - - 0 1");
  search_to(4);
  int v;
  ASSERT_EQ(epdglue_probe(0, WHITE, &v), 1);
  EXPECT_GE(bestv[0], EDITION.mate_range);
  // The root's value must be exactly the table's, not just any mate score.
  EXPECT_EQ(bestv[0], v);
  EXPECT_GT(tbhits, 0);
}

TEST_F(KitTest, TbpathTwiceKeepsOneSetOfTables) {
  {
    ScriptedInput answers(gtb_dir + "\n" + gtb_dir + "\n");
    tbpath();
    tbpath();
  }
  // One message comes from SetUp and one from each tbpath call; the line with the limit comes from
  // the two commands only.
  EXPECT_EQ(log_.count("EPDGLUE: 10 tablebase file(s) found"), 3);
  EXPECT_EQ(log_.count("tbpath ist " + gtb_dir + ", EGTBlimit 4"), 2);
  setup_any("6k1/8/6K1/8/8/8/8/R7 w - - 0 1");
  int v;
  EXPECT_EQ(epdglue_probe(0, WHITE, &v), 1);
}

TEST_F(KitTest, TblimitAsksUntilZeroToFiveAndZeroStopsTheProbes) {
  {
    // The first call reads 7 and -1, asks again and takes 3; the second call takes the 0 that is
    // left.
    ScriptedInput answers("7\n-1\n3\n0\n");
    tblimit();
    EXPECT_EQ(EGTBlimit, 3);
    EXPECT_EQ(tb_kit_men, 3);
    tblimit();
  }
  EXPECT_EQ(EGTBlimit, 0);
  EXPECT_NE(log_.text().find("\n*** EGTBlimit (4) := 3\n"), std::string::npos);
  setup_any("6k1/8/6K1/8/8/8/8/R7 w - - 0 1");
  int v;
  // The same position is a mate in one with the kit on, so the missing score comes from the limit
  // of 0.
  EXPECT_EQ(probe_egtb(0, WHITE, &v), 0);
}

struct LimitCase {
  const char* name;
  const char* value;  // null: unset
  int limit;
};
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class TblimitEnvTest : public OldEditionTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(TblimitEnvTest, TakesOneToFiveElseFour) {
  // A path without tables is enough to switch the kit on, so the limit can be tested without any
  // table files.
  setenv("TBPATH", "/nonexistent-tables", 1);
  if (GetParam().value) setenv("TBLIMIT", GetParam().value, 1);
  else unsetenv("TBLIMIT");
  // The lower-case name is cleared too, so that nothing from the caller's environment can stand in
  // for the value under test.
  unsetenv("tblimit");
  epdglue_startup();
  unsetenv("TBPATH");
  unsetenv("TBLIMIT");
  EXPECT_EQ(EGTBlimit, GetParam().limit);
  EXPECT_EQ(epdkit_on, 1);
  EXPECT_NE(log_.text().find("EGTBlimit " + std::to_string(GetParam().limit) + "\n"), std::string::npos);
  EXPECT_NE(log_.text().find("EPDGLUE: No tablebase files found in the /nonexistent-tables directory.\n"),
            std::string::npos);
}

// Only a whole number from 1 to 5 is taken. 0, 7, a letter and even "3x", which begins with a good
// digit, all fall back to 4.
INSTANTIATE_TEST_SUITE_P(Values, TblimitEnvTest,
                         ::testing::Values(LimitCase{"unset", nullptr, 4}, LimitCase{"zero", "0", 4},
                                           LimitCase{"three", "3", 3}, LimitCase{"seven", "7", 4},
                                           LimitCase{"letter", "x", 4}, LimitCase{"three_and_text", "3x", 4}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(OldEditionTest, WithoutTbpathTheKitIsOffAndAnOverlongPathIsRefused) {
  unsetenv("TBPATH");
  unsetenv("tbpath");
  epdglue_startup();
  EXPECT_EQ(epdkit_on, 0);
  EXPECT_EQ(tb_kit_probe, nullptr);
  // 400 characters do not fit the limit of 255; the path is refused and the kit stays off, not
  // opened with a cut path.
  setenv("TBPATH", std::string(400, 'a').c_str(), 1);
  epdglue_startup();
  unsetenv("TBPATH");
  EXPECT_EQ(epdkit_on, 0);
  EXPECT_NE(log_.text().find("TBPATH over 255 characters"), std::string::npos);
}

TEST(NtbMatstr, NamesEveryMan) {
  // Entries 0 to 4 count White's pawns, knights, bishops, rooks and queens, entries 5 to 9
  // Black's. The name lists each side from the king and queen down to the pawns, so two rooks and
  // a pawn give "krrp".
  int krrp_kr[10] = {1, 0, 0, 2, 0, 0, 0, 0, 1, 0};
  EXPECT_STREQ(ntb_matstr(krrp_kr), "krrpkr");
  int kqbn_kpp[10] = {0, 1, 1, 0, 1, 2, 0, 0, 0, 0};
  EXPECT_STREQ(ntb_matstr(kqbn_kpp), "kqbnkpp");
  // Each side has 23 men here. With the cut the text has two kings and twice fifteen men, 32
  // characters.
  int full[10] = {8, 2, 2, 2, 9, 8, 2, 2, 2, 9};  // more than a side can hold: cut at fifteen men
  EXPECT_EQ(std::string(ntb_matstr(full)).size(), 32u);
}

TEST_F(OldEditionTest, NtbListsCountPrintAndStopAtMoveSix) {
  ntb_list_reset();
  int krk[10] = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0}, krkr[10] = {0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
  ntb_list_count(krk, 1);
  ntb_list_count(krk, 1);
  ntb_list_count(krkr, 0);
  for (int i = 0; i < 150; i++) {
    // The three counts are the digits of i in steps of 8 and 4, so the 150 materials all differ
    // and each makes an entry of its own.
    int c[10] = {i % 8, i / 8 % 4, i / 32, 0, 0, 1, 0, 0, 0, 0};
    ntb_list_count(c, 0);
  }
  zugnr = 5;
  std::FILE* f = std::tmpfile();
  ntb_list_print(f);
  std::rewind(f);
  std::string text(20000, 0);
  // The buffer is cut to the bytes really read, so the searches do not run into the zeros behind
  // the text.
  text.resize(std::fread(text.data(), 1, text.size(), f));
  std::fclose(f);
  EXPECT_EQ(text.rfind("NTB found:\n\n   1:    krk         2\n\nNTB not found:\n\n   1:   krkr *         1\n", 0), 0u)
      << text;
  EXPECT_NE(text.find("\n 100: "), std::string::npos);
  // Of the 151 missed materials only the first hundred are printed.
  EXPECT_EQ(text.find("\n 101: "), std::string::npos);
  // At zugnr 5 the lists came out; at 11 nothing is written, which ftell shows as an empty file.
  zugnr = 11;
  f = std::tmpfile();
  ntb_list_print(f);
  EXPECT_EQ(std::ftell(f), 0);
  std::fclose(f);
  zugnr = 1;
}

}  // namespace
