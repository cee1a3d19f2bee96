// The KQQK rule file read back through the reader: with the White king on a corner, an edge
// and a diagonal square, every placement of the other three men gives the rule's value.
#include <gtest/gtest.h>

#include <string>

#include "base/types.h"
#include "bitbase_squares.h"
#include "eg_probe.h"
#include "eg_state.h"
#include "egdb_support.h"
#include "egdb_writer.h"

namespace {

struct KingSquare {
  const char* name;
  int wk;  // a1 = 0
};
void PrintTo(const KingSquare& k, std::ostream* out) { *out << k.name; }

const KingSquare king_squares[] = {{"Corner_h8", 63}, {"Edge_d1", 3}, {"Diagonal_c3", 18}, {"Diagonal_f3", 21}};

class KqqkRule : public testing::TestWithParam<KingSquare> {};

TEST_P(KqqkRule, EveryPlacementGivesTheRule) {
  reset_reader(egdb_dir() + "rules/kqqk/");
  const int wk = GetParam().wk;
  unsigned char sq[64] = {};
  long wrong = 0, probed = 0;
  for (int bk = 0; bk < 64; bk++) {
    if (bitbase::touching(wk, bk)) continue;
    for (int q1 = 0; q1 < 64; q1++) {
      if (q1 == wk || q1 == bk) continue;
      for (int q2 = q1 + 1; q2 < 64; q2++) {
        if (q2 == wk || q2 == bk) continue;
        sq[wk] = WKING, sq[bk] = BKING, sq[q1] = sq[q2] = WQUEEN;
        EG_VALUE v = eg_boardvalue(sq);
        sq[wk] = sq[bk] = sq[q1] = sq[q2] = EMPTY;
        int want = egdb_fixture::kqqk_rule(wk, bk, q1, q2);
        if (v != want && ++wrong < 5) ADD_FAILURE() << "bk " << bk << " queens " << q1 << " " << q2 << ": " << v << ", rule " << want;
        probed++;
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(probed, 90000);
}

INSTANTIATE_TEST_SUITE_P(WhiteKing, KqqkRule, testing::ValuesIn(king_squares),
                         [](const testing::TestParamInfo<KingSquare>& p) { return std::string(p.param.name); });

}  // namespace
