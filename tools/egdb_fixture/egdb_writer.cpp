/*
 * Fills endgame tables with values, either distances of solved three-men endgames or numbers from
 * a formula, and writes each as a ".G" file. A writer loops over placements in a1 squares,
 * index_of turns each into a table index, and a TableBuilder gathers index and value.
 * encode_and_write then has the builder list its nonzero entries, encodes them and puts the bytes
 * on disk. Symmetric placements share an index, so the builder also tests that they agree. A
 * failing step returns false with the reason in error.
 */
#include "egdb_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bitbase_squares.h"
#include "egdb_geometry.h"

namespace egdb_fixture {

namespace {

// Slot contents in the reader's piece codes: 1-6 White P N B R Q K, 9-14 Black.
constexpr int WP = 1, WN = 2, WB = 3, WR = 4, WQ = 5, BP = 9, BN = 10, BR = 12, BQ = 13;

struct FileSlots {
  const char* name;
  int slot[3];  // pieces of slots 2, 3, 4
};
// A first slot with a pawn makes the file a pawn table. NN_P has a Black pawn there, for which no
// endgame is solved, so no position is added to it.
const FileSlots slot_table[] = {
    {"QQ_Q", {WQ, WQ, BQ}}, {"QR_Q", {WQ, WR, BQ}}, {"QR_R", {WQ, WR, BR}}, {"QB_Q", {WQ, WB, BQ}},
    {"QN_N", {WQ, WN, BN}}, {"PQ_Q", {WP, WQ, BQ}}, {"NN_P", {BP, WN, WN}},
};

// The low three bits drop the colour: 9 & 7 = 1, so a Black pawn counts as well as a White one.
bool is_pawn(int piece) { return (piece & 7) == 1; }

// Collects (index, value) of every position written and finds indices reached with two values.
class TableBuilder {
 public:
  // Up to PAWNLESS_SIZE (462 << 18, about 121 million entries) one byte an entry is affordable.
  // The pawn table has about 403 million, so there only the positions added are kept, as pairs.
  explicit TableBuilder(uint64_t size) : size_(size), dense_(size <= PAWNLESS_SIZE) {
    if (dense_) {
      values_.assign(size, 0);
      seen_.assign((size + 63) / 64, 0);
    }
  }

  // In a dense table a clash of values is found here at once; in a pair table it comes to light
  // only in finish, so a true result does not yet prove agreement.
  bool add(int64_t index, uint8_t value, std::string& error) {
    if (index < 0 || uint64_t(index) >= size_) {
      error = "index " + std::to_string(index) + " outside the table";
      return false;
    }
    if (!dense_) {
      // The index sits above the value's 8 bits, so sorting the words groups equal indices: index
      // 5 with value 12 is 5 * 256 + 12 = 1292.
      pairs_.push_back((uint64_t(index) << 8) | value);
      return true;
    }
    uint64_t& word = seen_[uint64_t(index) / 64];
    uint64_t bit = uint64_t(1) << (index % 64);
    // The seen bit is needed because 0 is a real value: without it, a 0 written earlier would look
    // like an empty entry and a later 10 would hide the clash.
    if ((word & bit) && values_[size_t(index)] != value) return conflict(index, error);
    word |= bit;
    values_[size_t(index)] = value;
    return true;
  }

  bool finish(SparseTable& out, std::string& error) {
    out.size = size_;
    out.entries.clear();
    if (dense_) {
      // Zeros are left out, so a position of value 0 and one never added look the same in the
      // result. Both table sizes are below 2^32, so the index fits its 32 bits.
      for (uint64_t i = 0; i < size_; i++)
        if (values_[i]) out.entries.push_back({uint32_t(i), values_[i]});
      return true;
    }
    std::sort(pairs_.begin(), pairs_.end());
    for (size_t i = 0; i < pairs_.size(); i++) {
      uint64_t index = pairs_[i] >> 8;
      uint8_t value = uint8_t(pairs_[i]);
      // Comparing neighbours is enough: in sorted order, if an index has two values, they meet
      // somewhere in its run. Equal repeats are skipped, so an index is listed once.
      if (i > 0 && (pairs_[i - 1] >> 8) == index) {
        if (uint8_t(pairs_[i - 1]) != value) return conflict(int64_t(index), error);
        continue;
      }
      if (value) out.entries.push_back({uint32_t(index), value});
    }
    return true;
  }

 private:
  bool conflict(int64_t index, std::string& error) {
    error = "positions of index " + std::to_string(index) + " carry different values";
    return false;
  }

  uint64_t size_;
  bool dense_;
  std::vector<uint8_t> values_;
  std::vector<uint64_t> seen_;
  std::vector<uint64_t> pairs_;
};

// Index of a position given in a1 squares (an absent man on the White king's square).
int64_t index_of(bool pawn_table, int wk, int bk, int s2, int s3, int s4) {
  // An absent man is given on the White king's square and still shares it after the conversion:
  // a1, 0, becomes 56 for both.
  wk = from_a1(wk), bk = from_a1(bk), s2 = from_a1(s2), s3 = from_a1(s3), s4 = from_a1(s4);
  return pawn_table ? pawn_index(wk, bk, s2, s3, s4) : pawnless_index(wk, bk, s2, s3, s4);
}

// The bytes go to a ".part" file that is renamed when complete, so a failed write does not leave a
// half-written file under the final name.
bool write_file(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  std::string partial = path + ".part";
  FILE* f = std::fopen(partial.c_str(), "wb");
  if (!f) {
    error = "can't create " + partial + ": " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // fclose comes first in the condition so that the file is closed even after a short write; it
  // can also report an error of the last buffered bytes.
  ok = std::fclose(f) == 0 && ok;
  if (ok && std::rename(partial.c_str(), path.c_str()) == 0) return true;
  error = "can't write " + path + ": " + std::strerror(errno);
  std::remove(partial.c_str());
  return false;
}

bool encode_and_write(TableBuilder& b, const std::string& path, const EncodeOptions& o, std::string& error) {
  SparseTable t;
  if (!b.finish(t, error)) return false;
  std::vector<uint8_t> bytes = encode_table(t, o, error);
  return !bytes.empty() && write_file(path, bytes, error);
}

// An empty dir stays empty and means the current directory; adding a slash would turn it into the
// root.
std::string with_slash(std::string dir) {
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

}  // namespace

const std::vector<std::string>& fixture_files() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> n;
    for (const FileSlots& f : slot_table) n.push_back(f.name);
    return n;
  }();
  return names;
}

bool write_fixture_file(const std::string& dir, const std::string& name, const SolvedEndgames& solved,
                        const EncodeOptions& options, std::string& error) {
  const FileSlots* spec = nullptr;
  for (const FileSlots& f : slot_table)
    if (name == f.name) spec = &f;
  if (!spec) {
    error = "no fixture file " + name;
    return false;
  }
  bool pawn_table = is_pawn(spec->slot[0]);
  auto builder = std::make_unique<TableBuilder>(pawn_table ? PAWN_SIZE : PAWNLESS_SIZE);
  // Every slot holding a White queen, rook or pawn takes that man's endgame, the other slots
  // empty; a pawn table only with its pawn.
  for (int j = 0; j < 3; j++) {
    int piece = spec->slot[j];
    if (pawn_table && j != 0) continue;
    const LossTable* table = piece == WQ ? &solved.kqk : piece == WR ? &solved.krk : piece == WP ? &solved.kpk : nullptr;
    if (!table) continue;
    for (int wk = 0; wk < 64; wk++)
      for (int bk = 0; bk < 64; bk++) {
        // Touching kings have no index without a pawn, and add would fail. The pawn table takes
        // them, with value 0 because the solver marks them not lost.
        if (bitbase::touching(wk, bk) && !pawn_table) continue;
        for (int s = 0; s < 64; s++) {
          if (s == wk || s == bk || wk == bk) continue;
          // A pawn on the first or last rank has index -1, which add refuses.
          if (piece == WP && (s < 8 || s >= 56)) continue;
          int sq[3] = {wk, wk, wk};
          sq[j] = s;
          int m = table->at(wk, bk, s);
          // Mated now gives 10 and a loss after 3 moves 13; m may not exceed 245, or the byte
          // would wrap.
          uint8_t value = m < 0 ? 0 : uint8_t(10 + m);
          if (!builder->add(index_of(pawn_table, wk, bk, sq[0], sq[1], sq[2]), value, error)) {
            error = name + ": " + error;
            return false;
          }
        }
      }
  }
  return encode_and_write(*builder, with_slash(dir) + name + ".G", options, error);
}

int kqqk_rule(int wk, int bk, int q1, int q2) {
  using bitbase::distance;
  // Distance from the centre: d4 gives 1 / 2 = 0, a1 gives 7 / 2 = 3. Mirroring or turning the
  // board does not change it, as placements sharing an index need equal values.
  auto ring = [](int s) { return std::max(std::abs(2 * (s & 7) - 7), std::abs(2 * (s >> 3) - 7)) / 2; };
  int v = 3 * distance(wk, bk) + 5 * (distance(q1, bk) + distance(q2, bk)) + 7 * distance(q1, q2) +
          distance(wk, q1) + distance(wk, q2) + 11 * ring(wk) + 13 * ring(bk) + ring(q1) * ring(q2);
  // The range is 1 to 250, never 0, since finish would drop a zero.
  return 1 + v % 250;
}

bool write_kqqk_rule_file(const std::string& dir, const EncodeOptions& options, std::string& error) {
  auto builder = std::make_unique<TableBuilder>(PAWNLESS_SIZE);
  for (int wk = 0; wk < 64; wk++)
    for (int bk = 0; bk < 64; bk++) {
      if (bitbase::touching(wk, bk)) continue;
      for (int q1 = 0; q1 < 64; q1++) {
        if (q1 == wk || q1 == bk) continue;
        for (int q2 = 0; q2 < 64; q2++) {
          if (q2 == wk || q2 == bk || q2 == q1) continue;
          if (!builder->add(index_of(false, wk, bk, q1, q2, wk), uint8_t(kqqk_rule(wk, bk, q1, q2)), error)) {
            error = "QQ_Q: " + error;
            return false;
          }
        }
      }
    }
  return encode_and_write(*builder, with_slash(dir) + "QQ_Q.G", options, error);
}

int krpkr_rule_square(int wk, int bk, int wr) {
  // With wk = 0, bk = 2, wr = 63 the sum is 337 and s is 17, the pawn's square, so the loop steps
  // to 18. At most four squares are taken, so it ends.
  int s = (wk * 37 + bk * 11 + wr * 5) % 64;
  while (s == KRPKR_PAWN || s == wk || s == bk || s == wr) s = (s + 1) % 64;
  return s;
}

int krpkr_rule_value(int wk, int bk, int wr) { return 10 + (wk + bk + wr) % 40; }

bool write_krpkr_rule_file(const std::string& dir, const EncodeOptions& options, std::string& error) {
  auto builder = std::make_unique<TableBuilder>(PAWN_SIZE);
  const int p = KRPKR_PAWN;
  for (int wk = 0; wk < 64; wk++)
    for (int bk = 0; bk < 64; bk++) {
      if (wk == p || bk == p || bitbase::touching(wk, bk)) continue;
      for (int wr = 0; wr < 64; wr++) {
        if (wr == p || wr == wk || wr == bk) continue;
        int br = krpkr_rule_square(wk, bk, wr);
        // Only this one Black rook square is added for the three other men; the remaining ones get
        // no entry.
        if (!builder->add(index_of(true, wk, bk, p, wr, br), uint8_t(krpkr_rule_value(wk, bk, wr)), error)) {
          error = "PR_R: " + error;
          return false;
        }
      }
    }
  return encode_and_write(*builder, with_slash(dir) + "PR_R.G", options, error);
}

}  // namespace egdb_fixture
