// The test databases: files of the solved three-men endgames under every slot they fill, and
// two rule files whose values follow a formula (king and two queens against king; king, rook
// and pawn against king and rook). Squares of the rules are numbered from a1.
#pragma once

#include <string>
#include <vector>

#include "egdb_encoder.h"
#include "egdb_solver.h"

namespace egdb_fixture {

// The files make_egdb writes: "QQ_Q", "QR_Q", "QR_R", "QB_Q", "QN_N", "PQ_Q", "NN_P".
const std::vector<std::string>& fixture_files();

// Writes dir + name + ".G" holding every solved endgame the file's slots take. The value of a
// Black-to-move position lost after m Black moves is 10 + m, of any other 0. False with the
// reason in error, also when two positions of one index carry different values.
bool write_fixture_file(const std::string& dir, const std::string& name, const SolvedEndgames& solved,
                        const EncodeOptions& options, std::string& error);

// King and two queens against king: the value of any placement (squares distinct, kings apart).
int kqqk_rule(int wk, int bk, int q1, int q2);
// Writes dir + "QQ_Q.G" with kqqk_rule for every placement, both queens in both slots.
bool write_kqqk_rule_file(const std::string& dir, const EncodeOptions& options, std::string& error);

// King, rook and pawn (on b3) against king and rook.
constexpr int KRPKR_PAWN = 17;  // b3
// The one square of the Black rook that the rule file holds as lost for the White king, Black
// king and White rook (squares distinct, none on b3, kings apart); its value is krpkr_rule_value.
int krpkr_rule_square(int wk, int bk, int wr);
int krpkr_rule_value(int wk, int bk, int wr);
// Writes dir + "PR_R.G" with the rule.
bool write_krpkr_rule_file(const std::string& dir, const EncodeOptions& options, std::string& error);

}  // namespace egdb_fixture
