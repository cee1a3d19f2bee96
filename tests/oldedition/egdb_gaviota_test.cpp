// The test databases against Gaviota's tables: the solver that writes them, and every three-men
// position read back through the reader.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/types.h"
#include "bitbase_squares.h"
#include "eg_probe.h"
#include "eg_state.h"
#include "egdb_solver.h"
#include "egdb_support.h"
#include "tables/tbkit.h"

namespace {

struct Material {
  const char* name;
  egdb_fixture::Piece piece;
  char kind;
};
const Material materials[] = {{"KQK", egdb_fixture::Piece::QUEEN, 'q'},
                              {"KRK", egdb_fixture::Piece::ROOK, 'r'},
                              {"KPK", egdb_fixture::Piece::PAWN, 'p'}};
// GoogleTest finds this by argument-dependent lookup and shows the name in its messages instead of
// the raw bytes of the struct.
void PrintTo(const Material& m, std::ostream* out) { *out << m.name; }

// Squares count from a1 = 0 to h8 = 63, so the pawn range 8 to 55 leaves out the first and last
// ranks. Checks are not looked at: a position with the side not to move in check passes here, and
// the reader test drops it later by its Gaviota score.
bool legal_placement(int wk, int bk, int man, char kind) {
  if (wk == bk || wk == man || bk == man || bitbase::touching(wk, bk)) return false;
  return kind != 'p' || (man >= 8 && man < 56);
}

// The function-local static makes the solver run once, on first use; the queen, rook and pawn
// tests then share the result.
const egdb_fixture::SolvedEndgames& solved() {
  static const egdb_fixture::SolvedEndgames s = egdb_fixture::solve_endgames();
  return s;
}

class SolverAgainstGaviota : public testing::TestWithParam<Material> {};

// White always has the man and Black is to move, so the solver's table is compared on Black's
// losses alone, with -1 for everything that is not lost.
TEST_P(SolverAgainstGaviota, EveryBlackToMovePosition) {
  if (!gaviota_available()) GTEST_SKIP() << "no Gaviota tables";
  const Material& m = GetParam();
  const egdb_fixture::LossTable& t = solved().of(m.piece);
  int mismatches = 0;
  for (int wk = 0; wk < 64; wk++)
    for (int bk = 0; bk < 64; bk++)
      for (int s = 0; s < 64; s++) {
        if (!legal_placement(wk, bk, s, m.kind)) continue;
        int score = gaviota_score(wk, bk, s, m.kind, WHITE, BLACK);
        // Turns a mated-in score into Black's moves until mate: -32766 gives 0, already mated, and
        // -32764 gives 2. Wins and draws become -1, and so does -99999, which is negative but no
        // distance.
        int expected = score < 0 && score != -99999 ? score + 32766 : -1;
        // The counter rises only on a mismatch, so the first four are printed in full while the
        // rest are still counted for the final check.
        if (t.at(wk, bk, s) != expected && ++mismatches < 5)
          ADD_FAILURE() << "wk " << wk << " bk " << bk << " man " << s << ": solver " << t.at(wk, bk, s)
                        << ", Gaviota " << score;
      }
  EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Endgames, SolverAgainstGaviota, testing::ValuesIn(materials),
                         [](const testing::TestParamInfo<Material>& p) { return std::string(p.param.name); });

// How the reader is asked: eg_probe with either side to move, or eg_boardvalue.
enum class Ask { PROBE_BLACK, PROBE_WHITE, BOARDVALUE };
struct ReaderCase {
  Material material;
  int man_colour;
  Ask ask;
};
void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.material.name; }

// Crosses three materials, two colours of the man and three ways of asking into 18 cases, each a
// test of its own.
std::vector<ReaderCase> reader_cases() {
  std::vector<ReaderCase> out;
  for (const Material& m : materials)
    for (int colour : {WHITE, BLACK})
      for (Ask a : {Ask::PROBE_BLACK, Ask::PROBE_WHITE, Ask::BOARDVALUE}) out.push_back({m, colour, a});
  return out;
}

// GoogleTest needs unique names of letters, digits and underscores, so the name joins all three
// parts of the case, as in KQK_White_ProbeBlackToMove.
std::string reader_case_name(const testing::TestParamInfo<ReaderCase>& p) {
  const ReaderCase& c = p.param;
  std::string name = std::string(c.material.name) + (c.man_colour == WHITE ? "_White" : "_Black");
  return name + (c.ask == Ask::PROBE_BLACK ? "_ProbeBlackToMove" : c.ask == Ask::PROBE_WHITE ? "_ProbeWhiteToMove"
                                                                                         : "_BoardValue");
}

class ReaderAgainstGaviota : public testing::TestWithParam<ReaderCase> {};

TEST_P(ReaderAgainstGaviota, EveryLegalPosition) {
  if (!gaviota_available()) GTEST_SKIP() << "no Gaviota tables";
  const ReaderCase& c = GetParam();
  reset_reader(egdb_dir());
  // eg_boardvalue is given squares but no side to move; its answer is compared with Gaviota's
  // score for Black to move.
  const int side = c.ask == Ask::PROBE_WHITE ? WHITE : BLACK;
  const PIECE man_code = kind_code[c.man_colour][c.material.kind == 'q' ? K_QUEEN : c.material.kind == 'r' ? K_ROOK : K_PAWN];
  int mismatches = 0;
  unsigned char sq[64] = {};
  for (int wk = 0; wk < 64; wk++)
    for (int bk = 0; bk < 64; bk++)
      for (int s = 0; s < 64; s++) {
        if (!legal_placement(wk, bk, s, c.material.kind)) continue;
        int score = gaviota_score(wk, bk, s, c.material.kind, c.man_colour, side);
        if (score == TB_NO_VALUE || score == NO_GAVIOTA) continue;  // the side not to move is in check
        sq[wk] = WKING, sq[bk] = BKING, sq[s] = man_code;
        EG_VALUE got;
        if (c.ask == Ask::BOARDVALUE) {
          got = eg_boardvalue(sq);
        } else {
          set_reader_board(sq, side);
          got = eg_probe();
        }
        // The board is reused for every placement, so the three squares are emptied again; a man
        // left behind would turn the next position into different material.
        sq[wk] = sq[bk] = sq[s] = EMPTY;
        // Only losses of the side to move have a value to expect; a win or a draw must come back
        // as EG_NOT_IN_TABLE.
        EG_VALUE want = expected_value(score, c.material.kind == 'p');
        if (got != want && ++mismatches < 5)
          ADD_FAILURE() << "wk " << wk << " bk " << bk << " man " << s << ": reader " << got << ", expected " << want;
      }
  EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Endgames, ReaderAgainstGaviota, testing::ValuesIn(reader_cases()), reader_case_name);

}  // namespace
