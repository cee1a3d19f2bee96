// The database file decoder: a file derived by hand, round trips through the test encoder, and
// damaged files.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "eg_huff.h"
#include "eg_state.h"
#include "egdb_encoder.h"
#include "egdb_support.h"
#include "process_driver.h"

namespace {

constexpr uint32_t LEAF = 0x800000;

// A file in its parts; bytes() joins them as the format stores them.
struct MicroFile {
  uint32_t nkeys = 2;
  std::vector<uint32_t> special = {0, 7};
  // Main tree: 0 -> leaf 0 (digits 0 0), 10 -> leaf 5 (7, literal), 110 -> leaf 6 (literal, 0),
  // 111 -> leaf 8 (literal, literal).
  std::vector<uint32_t> tree = {LEAF | 0, 2, LEAF | 5, 4, LEAF | 6, LEAF | 8};
  // Literals: 0 -> 0x21, 1 -> 0x42 (the leaf holds 0x142: only its low 8 bits count).
  std::vector<uint32_t> ztree = {LEAF | 0x21, LEAF | 0x142};
  uint32_t blocksize = 5;
  // Block 0 at bit 0: 10 0 | 0 | 110 1 = 7 0x21 | 0 0 | 0x42 (padding 0).
  // Block 1 at bit 11, after three bits that no block uses: 111 1 0 | 10 1 | 0 =
  // 0x42 0x21 | 7 0x42 | 0 (padding 0).
  std::vector<uint32_t> index = {0, 11};
  std::vector<uint8_t> stream = {0x8D, 0xBE, 0xA0};
  int32_t nspecial_field = -2;  // the nspecial word, when it is to differ from special's size
  int32_t ntree_field = -2, nztree_field = -2;

  std::string bytes() const {
    std::string out;
    auto word = [&](uint32_t w) {
      for (int s = 24; s >= 0; s -= 8) out.push_back(char(w >> s));
    };
    word(nkeys);
    word(nspecial_field != -2 ? uint32_t(nspecial_field) : uint32_t(special.size()));
    for (uint32_t w : special) word(w);
    word(ntree_field != -2 ? uint32_t(ntree_field) : uint32_t(tree.size()));
    for (uint32_t w : tree) word(w);
    word(nztree_field != -2 ? uint32_t(nztree_field) : uint32_t(ztree.size()));
    for (uint32_t w : ztree) word(w);
    word(blocksize);
    word(uint32_t(index.size()));
    for (uint32_t w : index) word(w);
    out.append(stream.begin(), stream.end());
    return out;
  }
};

const uint32_t micro_symbols[10] = {7, 0x21, 0, 0, 0x42, 0x42, 0x21, 7, 0x42, 0};

class Decoder : public testing::Test {
 protected:
  void SetUp() override { reset_reader(dir_.path.string() + "/"); }
  void TearDown() override {
    huff_close(h_);
    h_ = nullptr;
  }
  Huff* open(const std::string& bytes) {
    huff_close(h_);
    dir_.write("T.G", bytes);
    h_ = huff_open("T.G");
    return h_;
  }
  TempDir dir_;
  Huff* h_ = nullptr;
};

TEST_F(Decoder, HandDerivedFileInPositionOrder) {
  ASSERT_NE(open(MicroFile{}.bytes()), nullptr);
  for (int pos = 0; pos < 10; pos++) EXPECT_EQ(huff_decode(h_, pos), micro_symbols[pos]) << pos;
}

TEST_F(Decoder, HandDerivedFileInAnyOrder) {
  // The first symbol of each block, a literal after a skipped literal, a block that starts in
  // the middle of a byte, a leaf padded at the block's end: each asked for on its own.
  for (int pos : {5, 0, 6, 8, 1, 9, 4, 2, 7, 3}) {
    ASSERT_NE(open(MicroFile{}.bytes()), nullptr);
    EXPECT_EQ(huff_decode(h_, pos), micro_symbols[pos]) << pos;
  }
}

TEST_F(Decoder, BlocksTooLargeForTheCacheDecodeFromTheStream) {
  MicroFile f;
  f.blocksize = uint32_t(HUFF_CACHE_LIMIT) + 1;  // block 0 is the first five symbols, block 1 starts far on
  ASSERT_NE(open(f.bytes()), nullptr);
  for (int pos : {4, 0, 2, 1, 3}) EXPECT_EQ(huff_decode(h_, pos), micro_symbols[pos]) << pos;
  for (int k = 0; k < 5; k++) EXPECT_EQ(huff_decode(h_, f.blocksize + k), micro_symbols[5 + k]) << k;
  EXPECT_EQ(h_->cache, nullptr);
}

TEST_F(Decoder, PositionsPastTheLastBlockHaveNoSymbol) {
  ASSERT_NE(open(MicroFile{}.bytes()), nullptr);
  EXPECT_EQ(huff_decode(h_, 10), HUFF_ERROR);
  EXPECT_EQ(huff_decode(h_, -1), HUFF_ERROR);
  EXPECT_EQ(huff_decode(h_, int64_t(1) << 40), HUFF_ERROR);
  EXPECT_EQ(huff_decode(h_, 9), 0u);
}

// Round trips through the test encoder.
struct RoundTrip {
  const char* name;
  egdb_fixture::EncodeOptions options;
  int size;
  int zero_percent;   // share of zeros
  int distinct;       // distinct non-zero values
};
void PrintTo(const RoundTrip& r, std::ostream* out) { *out << r.name; }

std::vector<uint8_t> make_values(const RoundTrip& r) {
  std::mt19937 rng(12345);
  std::vector<uint8_t> v(size_t(r.size));
  for (uint8_t& x : v) x = int(rng() % 100) < r.zero_percent ? 0 : uint8_t(1 + rng() % unsigned(r.distinct));
  return v;
}

egdb_fixture::EncodeOptions opts(int blocksize, int frequent, bool literal_only, int nkeys) {
  egdb_fixture::EncodeOptions o;
  o.blocksize = blocksize;
  o.frequent = frequent;
  o.literal_only = literal_only;
  o.nkeys = nkeys;
  return o;
}

const RoundTrip round_trips[] = {
    {"BlockSizeOne", opts(1, 2, false, 0), 3000, 50, 20},
    {"BlockNotAMultipleOfNkeys", opts(1000, 3, false, 7), 20000, 70, 40},
    {"OverSixtyFourKilobytesPerBlock", opts(1 << 19, 0, false, 0), 1 << 20, 10, 255},
    {"OnlyLiterals", opts(777, 0, true, 0), 10000, 0, 255},
    {"OnlyZeros", opts(4096, 0, false, 0), 100000, 100, 1},
    {"FrequentValuesAsSpecials", opts(4096, 5, false, 0), 60000, 40, 6},
    {"OneSymbolPerLeaf", opts(333, 1, false, 1), 5000, 30, 9},
};

class EncoderRoundTrip : public Decoder, public testing::WithParamInterface<RoundTrip> {};

TEST_P(EncoderRoundTrip, EveryPositionDecodesToItsValue) {
  const RoundTrip& r = GetParam();
  std::vector<uint8_t> values = make_values(r);
  std::string error;
  std::vector<uint8_t> bytes = egdb_fixture::encode_table(egdb_fixture::sparse_from(values), r.options, error);
  ASSERT_FALSE(bytes.empty()) << error;
  ASSERT_NE(open(std::string(bytes.begin(), bytes.end())), nullptr);
  // Forwards, then a few positions in a random order.
  int bad = 0;
  for (size_t i = 0; i < values.size(); i++)
    if (huff_decode(h_, int64_t(i)) != values[i] && ++bad < 5) ADD_FAILURE() << "position " << i;
  std::mt19937 rng(7);
  for (int k = 0; k < 200; k++) {
    size_t i = rng() % values.size();
    if (huff_decode(h_, int64_t(i)) != values[i] && ++bad < 10) ADD_FAILURE() << "position " << i;
  }
  EXPECT_EQ(bad, 0);
  EXPECT_EQ(huff_decode(h_, int64_t(values.size() + r.options.blocksize)), HUFF_ERROR);
}

INSTANTIATE_TEST_SUITE_P(Tables, EncoderRoundTrip, testing::ValuesIn(round_trips),
                         [](const testing::TestParamInfo<RoundTrip>& p) { return std::string(p.param.name); });

// Damaged files: refused at open, or no symbol where the damage is.
struct Damage {
  const char* name;
  void (*apply)(MicroFile&);
  bool opens;              // huff_open accepts the file
  std::vector<int> good;   // positions that still decode
  std::vector<int> bad;    // positions without a symbol
};
void PrintTo(const Damage& d, std::ostream* out) { *out << d.name; }

const Damage damages[] = {
    {"NkeysZero", [](MicroFile& f) { f.nkeys = 0; }, false, {}, {}},
    {"NkeysAbove32", [](MicroFile& f) { f.nkeys = 33; }, false, {}, {}},
    {"NegativeNspecial", [](MicroFile& f) { f.nspecial_field = -1, f.special.clear(); }, false, {}, {}},
    {"NegativeNtree", [](MicroFile& f) { f.ntree_field = -5, f.tree.clear(); }, false, {}, {}},
    {"BlockSizeZero", [](MicroFile& f) { f.blocksize = 0; }, false, {}, {}},
    {"NegativeBlockSize", [](MicroFile& f) { f.blocksize = 0x80000000u; }, false, {}, {}},
    {"TreeEntryOutsideTheTree", [](MicroFile& f) { f.tree[3] = 6; }, false, {}, {}},
    {"TreeWithoutAPair", [](MicroFile& f) { f.tree = {LEAF | 0}; }, false, {}, {}},
    {"ZtreeEntryOutsideTheZtree", [](MicroFile& f) { f.ztree[1] = 2; }, false, {}, {}},
    {"TreeWalkWithoutEnd", [](MicroFile& f) { f.tree[5] = 0, f.tree[3] = 2, f.stream = {0xFF, 0xFF, 0xFF}; }, true, {},
     {0, 5}},
    {"LeafDigitAboveNspecial", [](MicroFile& f) { f.tree[0] = LEAF | 9; }, true, {0, 1, 5, 6}, {2, 3, 4, 9}},
    {"LiteralWithoutZtree", [](MicroFile& f) { f.ztree.clear(); }, true, {0}, {1, 2, 4, 5}},
    {"IndexPastTheFile", [](MicroFile& f) { f.index[1] = 4000; }, true, {0, 4}, {5, 9}},
    {"StreamEndsEarly", [](MicroFile& f) { f.stream.pop_back(); }, true, {0, 4, 5, 6}, {7, 8, 9}},
};

class DamagedFile : public Decoder, public testing::WithParamInterface<Damage> {};

TEST_P(DamagedFile, IsRefusedOrHasNoSymbolThere) {
  const Damage& d = GetParam();
  MicroFile f;
  d.apply(f);
  Huff* h = open(f.bytes());
  ASSERT_EQ(h != nullptr, d.opens);
  for (int pos : d.good) EXPECT_EQ(huff_decode(h, pos), micro_symbols[pos]) << pos;
  for (int pos : d.bad) EXPECT_EQ(huff_decode(h, pos), HUFF_ERROR) << pos;
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFile, testing::ValuesIn(damages),
                         [](const testing::TestParamInfo<Damage>& p) { return std::string(p.param.name); });

using DecoderDeathTest = Decoder;

TEST_F(DecoderDeathTest, ShortHeaderEndsTheProgram) {
  std::string bytes = MicroFile{}.bytes();
  EXPECT_EXIT(open(bytes.substr(0, 30)), testing::ExitedWithCode(1), "");
  // A count beyond the file's words ends it the same way, before anything that size is allocated.
  MicroFile huge;
  huge.ntree_field = 0x7fffffff;
  EXPECT_EXIT(open(huge.bytes()), testing::ExitedWithCode(1), "");
}

TEST_F(Decoder, MissingFileIsNoFile) { EXPECT_EQ(huff_open("XX_X.G"), nullptr); }

}  // namespace
