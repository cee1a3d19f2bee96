// The pawn bitbases as the tests read them, and the board geometry the tests use on them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bbtest {

// All 8-byte records of a file; empty when it is missing or not a whole number of records.
std::vector<uint64_t> read_records(const std::string& path);

// Bit masks: squares a king on s attacks, squares a White (Black) pawn on s attacks.
uint64_t king_area(int s);
uint64_t white_pawn_area(int s);
uint64_t black_pawn_area(int s);
inline uint64_t sq_bit(int s) { return uint64_t{1} << s; }

// "e5" -> 36.
int square(const char* name);
// Record number of a pawn on files a-d.
inline int record(int pawn, int white_king) { return (4 * (pawn / 8 - 1) + pawn % 8) * 64 + white_king; }
// Mirrors a square by file when the pawn stands on files e-h.
inline int mirror_for(int pawn, int s) { return pawn % 8 > 3 ? s ^ 7 : s; }

// Short text of a position for failure messages: "Kd6 Pd4 / kd8 pd5".
std::string describe(int wk, int wp, int bk, int bp = -1);

}  // namespace bbtest
