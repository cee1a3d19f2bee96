/*
 * Loads bitbase files as 64-bit records and works out king and pawn attacks on a board where bit 0
 * is a1 and bit 63 is h8. The attack masks come from shifting one square's bit and clearing
 * whatever wrapped round a board edge. Square names and position texts use the same numbering, so
 * failure messages match the bits tested.
 */
#include "bitbase_files.h"

#include <fstream>
#include <iterator>

namespace bbtest {

std::vector<uint64_t> read_records(const std::string& path) {
  std::vector<uint64_t> records;
  std::ifstream in(path, std::ios::binary);
  if (!in) return records;
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty() || bytes.size() % 8) return records;
  for (size_t i = 0; i < bytes.size(); i += 8) {
    // Two little-endian 32-bit halves, squares 0-31 first.
    uint32_t low = 0, high = 0;
    for (int b = 3; b >= 0; b--) {
      low = low << 8 | bytes[i + b];
      high = high << 8 | bytes[i + 4 + b];
    }
    records.push_back(uint64_t{high} << 32 | low);
  }
  return records;
}

namespace {
constexpr uint64_t not_a = ~0x0101010101010101ULL;
constexpr uint64_t not_h = ~0x8080808080808080ULL;
}  // namespace

uint64_t king_area(int s) {
  uint64_t b = sq_bit(s);
  // A shift by one can wrap: h1 (bit 7) becomes a2 (bit 8), which not_a clears.
  uint64_t sides = ((b << 1) & not_a) | ((b >> 1) & not_h);
  uint64_t row = b | sides;
  return sides | (row << 8) | (row >> 8);
}

uint64_t white_pawn_area(int s) {
  uint64_t b = sq_bit(s);
  return ((b << 7) & not_h) | ((b << 9) & not_a);
}

uint64_t black_pawn_area(int s) {
  uint64_t b = sq_bit(s);
  return ((b >> 7) & not_a) | ((b >> 9) & not_h);
}

int square(const char* name) { return (name[1] - '1') * 8 + (name[0] - 'a'); }

std::string describe(int wk, int wp, int bk, int bp) {
  std::string text;
  auto add = [&](char man, int s) {
    if (!text.empty()) text += man == 'k' ? " / " : " ";
    text += {man, char('a' + s % 8), char('1' + s / 8)};
  };
  add('K', wk);
  add('P', wp);
  add('k', bk);
  if (bp >= 0) add('p', bp);
  return text;
}

}  // namespace bbtest
