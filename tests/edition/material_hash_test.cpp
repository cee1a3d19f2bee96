// The material hash: a hit gives what the classification gives, for the special-material rows,
// their twins and random signatures; the table's entry 0, its dump, its sizes and its command;
// and the same search with the hash on and off after a mate search.
#include <cstring>
#include <ostream>
#include <random>
#include <vector>

#include "base/game_record.h"
#include "bench_positions.h"
#include "board/board.h"
#include "board/material.h"
#include "board/search_data.h"
#include "edition_support.h"
#include "engine_test_support.h"
#include "eval/eval_vars.h"
#include "eval/material_table.h"
#include "material_hash.h"
#include "process_driver.h"
#include "scripted_input.h"
#include "search/hash_table.h"
#include "search/learn_file.h"
#include "search/search_driver.h"
#include "search/search_limits.h"
#include "shared/edition_hooks.h"
#include "shared/run_mode.h"

namespace {

// Copy of what calc_matbal leaves in node, so that two results for one signature can be compared
// after node has been overwritten.
struct CLASSIFIED {
  int evaluator, mbval, men;
};

// The search board's material globals of a signature, as a board with these men has them.
void set_signature(MATBALKEY key) {
  static constexpr int values[5] = {64, 416, 256, 256, 768};  // P R N B Q, the signature's fields
  static constexpr int shifts[5] = {0, 4, 7, 10, 13};
  static constexpr int widths[5] = {15, 7, 7, 7, 7};
  mat_sum = mat_balance = 0;
  // The two kings have no field in the key, so the count starts with them. Key 0x00100010, one
  // rook a side, gives mat_sum 832, mat_balance 0 and men_count 4.
  men_count = 2;
  for (int side = 0; side < 2; side++)
    for (int k = 0; k < 5; k++) {
      int n = int(key >> (16 * side + shifts[k])) & widths[k];
      mat_sum += n * values[k];
      mat_balance += side ? -n * values[k] : n * values[k];
      men_count += n;
    }
  node->matbal = key;
  // Overwrites the evaluator of the last classification, so an old result cannot pass for a new
  // one.
  node->evaluator = EV_EVALU8;
  node->depth = 1;
}

CLASSIFIED classify(MATBALKEY key) {
  set_signature(key);
  calc_matbal();
  return {node->evaluator, node->MbVal, node->piece_counts};
}

// Exchanges the two 16-bit halves, that is the men of the two sides: 0x00000010 becomes
// 0x00100000.
MATBALKEY twin_of(MATBALKEY k) { return (k >> 16) | (k << 16); }

// Each side gets 0 to 8 pawns, 0 to 2 each of rooks, knights and bishops, and 0 or 1 queen, so no
// count spills into the next field.
MATBALKEY random_signature(std::mt19937& rng) {
  auto half = [&] {
    return MATBALKEY(rng() % 9) | MATBALKEY(rng() % 3) << 4 | MATBALKEY(rng() % 3) << 7 | MATBALKEY(rng() % 3) << 10 |
           MATBALKEY(rng() % 2) << 13;
  };
  return half() | half() << 16;
}

struct SettingCase {
  const char* name;
  int draw;
  int evaluator;
};
void PrintTo(const SettingCase& c, std::ostream* os) { *os << c.name; }

class MaterialHashHitTest : public OldEditionTest, public ::testing::WithParamInterface<SettingCase> {
 protected:
  void TearDown() override {
    // The draw value goes back before init_matbal runs, in the order the test uses, so later tests
    // do not inherit a table set up for draw 10.
    fcntmp = 0;
    init_matbal();
    OldEditionTest::TearDown();
  }
  // The classification without the hash.
  CLASSIFIED fresh(MATBALKEY key) {
    // The pointer is put back afterwards; otherwise the following classifications would bypass the
    // hash too and the comparison would prove nothing.
    const MATBAL_CACHE* cache = matbal_cache;
    matbal_cache = nullptr;
    CLASSIFIED c = classify(key);
    matbal_cache = cache;
    return c;
  }
  // Classifies first into an empty table and then key. With first equal to key the second call
  // must count exactly one hit; with the twin first, only equal values are demanded.
  void expect_hit(MATBALKEY key, MATBALKEY first) {
    CLASSIFIED want = fresh(key);
    clear_mhash();
    classify(first);
    long hits = mhash_found + mhash_swapped;
    CLASSIFIED got = classify(key);
    if (first == key) {
      EXPECT_EQ(mhash_found + mhash_swapped, hits + 1) << std::hex << key;
    }
    got = classify(key);
    EXPECT_EQ(got.evaluator, want.evaluator) << std::hex << key << " after " << first;
    EXPECT_EQ(got.mbval, want.mbval) << std::hex << key << " after " << first;
    EXPECT_EQ(got.men, want.men) << std::hex << key << " after " << first;
  }
};

TEST_P(MaterialHashHitTest, EqualsTheClassification) {
  ASSERT_TRUE(mhash_on);
  // The draw value must be set before init_matbal, and the keys are read from matbal_table only
  // after that.
  fcntmp = GetParam().draw;
  init_matbal();
  set_default_evaluator(uint8_t(GetParam().evaluator));
  std::vector<MATBALKEY> keys;
  for (int i = 0; i < matbal_rows; i++) keys.push_back(matbal_table[i].key);
  std::mt19937 rng(7);
  for (int i = 0; i < 400; i++) keys.push_back(random_signature(rng));
  for (MATBALKEY k : keys) {
    expect_hit(k, k);
    expect_hit(k, twin_of(k));
  }
  // At least one twin must have been answered by a swapped entry; equal values alone would also
  // come from plain classification.
  int swapped_seen = mhash_swapped > 0;
  EXPECT_TRUE(swapped_seen);
}

INSTANTIATE_TEST_SUITE_P(Settings, MaterialHashHitTest,
                         ::testing::Values(SettingCase{"draw0_evalu8", 0, EV_EVALU8}, SettingCase{"draw10_evalu8", 10, EV_EVALU8},
                                           SettingCase{"draw0_eval_zero", 0, EV_EVAL_ZERO},
                                           SettingCase{"draw10_eval_zero", 10, EV_EVAL_ZERO}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(OldEditionTest, KingsAloneNeverMeetAnEmptyEntry) {
  ASSERT_TRUE(mhash_on);
  clear_mhash();
  // Signature 0 belongs to slot 0. The all-ones key there makes the probe below miss instead of
  // taking a cleared entry for two bare kings.
  EXPECT_EQ(mhash_entry(0)->key, 0xffffffffu);
  set_signature(0);
  int packed;
  EXPECT_EQ(probe_mhash(&packed), nullptr);
  CLASSIFIED kk = classify(0);
  EXPECT_EQ(kk.evaluator, EV_EVAL0);
  EXPECT_EQ(mhash_slot(0), 0u);
  EXPECT_EQ(mhash_entry(1)->key, 0u);  // stored beside entry 0
  // A key of 0 does not show that anything was stored; a non-zero evaluator does.
  EXPECT_NE(mhash_entry(1)->evaluator, 0u);
  set_signature(0);
  ASSERT_NE(probe_mhash(&packed), nullptr);
  EXPECT_EQ(mhash_found, 1);
}

TEST_F(OldEditionTest, NodesWithTheBishopTermNeitherProbeNorStore) {
  clear_mhash();
  promo_bishop_balance = -128;
  classify(0x00000400);
  // The count is saved and the global put back before the checks, since a failing ASSERT leaves
  // the test at once.
  long tried = mhash_tried;
  promo_bishop_balance = 0;
  EXPECT_EQ(tried, 0);
  for (long i = 0; i < mhash_entries(); i++) ASSERT_EQ(mhash_entry(i)->evaluator, 0u) << i;
}

// Dumps on a temporary file.
std::string dump_text() {
  std::FILE* f = std::tmpfile();
  dump_mhash(f);
  std::rewind(f);
  // The buffer is larger than a proper dump, so surplus bytes would show in the size: 4096 entries
  // need 65544 bytes and the buffer has 65600.
  std::string s(size_t(16 * mhash_entries() + 64), 0);
  s.resize(std::fread(s.data(), 1, s.size(), f));
  std::fclose(f);
  return s;
}

void load_text(const std::string& s) {
  std::FILE* f = std::tmpfile();
  std::fwrite(s.data(), 1, s.size(), f);
  std::rewind(f);
  load_mhash(f);
  std::fclose(f);
}

std::vector<MHASH_ENTRY> entries() {
  std::vector<MHASH_ENTRY> v;
  for (long i = 0; i < mhash_entries(); i++) v.push_back(*mhash_entry(i));
  return v;
}

bool same(const std::vector<MHASH_ENTRY>& a, const std::vector<MHASH_ENTRY>& b) {
  // The sizes are compared first, which keeps memcmp inside both vectors.
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(MHASH_ENTRY)) == 0;
}

TEST_F(OldEditionTest, DumpRoundTripAndRefusals) {
  clear_mhash();
  std::mt19937 rng(3);
  for (int i = 0; i < 300; i++) classify(random_signature(rng));
  std::vector<MHASH_ENTRY> filled = entries();
  std::string dump = dump_text();
  // Eight bytes of header, then 16 for each entry.
  ASSERT_EQ(dump.size(), size_t(8 + 16 * mhash_entries()));
  // The evaluator field holds a code of the fixed list, never an address.
  for (size_t at = 8; at + 16 <= dump.size(); at += 16) ASSERT_LT(static_cast<unsigned char>(dump[at]), 12) << at;
  for (size_t at = 8; at + 16 <= dump.size(); at += 16) ASSERT_EQ(dump.substr(at + 1, 3), std::string(3, 0)) << at;
  clear_mhash();
  load_text(dump);
  EXPECT_TRUE(same(entries(), filled));
  // A short dump, an unknown evaluator code and a wrong count leave the table as it is.
  clear_mhash();
  std::vector<MHASH_ENTRY> empty = entries();
  // Without its last five bytes the final entry is incomplete, and the entries before it must not
  // be taken over either.
  load_text(dump.substr(0, dump.size() - 5));
  EXPECT_TRUE(same(entries(), empty));
  std::string bad = dump;
  // Offset 120 is the first byte of entry 7; 12 is the first code above the permitted 0 to 11.
  bad[8 + 16 * 7] = 12;
  load_text(bad);
  EXPECT_TRUE(same(entries(), empty));
  EXPECT_GE(log_.count("Error reading mat.hash dump"), 2);
  std::string count = dump;
  // Offset 4 lies in the header, so the length and all entries stay valid and only the count is
  // wrong.
  count[4] = 1;
  load_text(count);
  EXPECT_TRUE(same(entries(), empty));
  EXPECT_NE(log_.text().find("Error reading mat.hash dump actual: "), std::string::npos);
}

TEST_F(OldEditionTest, AnIndexTwoDumpIsRefusedByIndexThree) {
  free_mhash();
  mhash_preset = 2;
  ASSERT_EQ(MaterialHashsize(), 1);
  classify(0x00000010);
  std::string dump = dump_text();
  mhash_preset = 3;
  ASSERT_EQ(MaterialHashsize(), 1);
  mhash_preset = -1;
  mhash_on = 1;
  // Puts something into the new table, so that a refused load which cleared it would be noticed.
  classify(0x00100010);
  std::vector<MHASH_ENTRY> before = entries();
  load_text(dump);
  EXPECT_TRUE(same(entries(), before));
  EXPECT_NE(log_.text().find("Error reading mat.hash dump mhash_size: 3, read: 2\n"), std::string::npos);
}

TEST_F(OldEditionTest, SizesAndShifts) {
  for (int i : {0, 1, 2, 3, 10}) {
    mhash_preset = i;
    ASSERT_EQ(MaterialHashsize(), 1);
    // Each index doubles the table: index 0 gives 4096 entries, index 3 gives 32768 and index 10
    // gives 4194304.
    EXPECT_EQ(mhash_entries(), 4096L << i);
    // The slot stays inside the table for every 16-bit hash.
    for (uint32_t w = 0; w < 65536; w += 97)
      for (uint32_t b : {0u, 1u, 0x2000u, 0x1c00u})
        ASSERT_LT(long(mhash_slot(w | b << 16)), mhash_entries());
  }
  mhash_preset = -1;
  EXPECT_NE(log_.text().find("Material Hashsize := 4194304"), std::string::npos);
}

TEST_F(OldEditionTest, CommandTwiceAsksAgainAndHashsaveWithoutTableSkipsTheDump) {
  {
    // Both answers serve the second mhash call: 11 is not accepted, and the repeated question gets
    // 3.
    ScriptedInput answers("11\n3\n");
    mhash();
    EXPECT_EQ(mhash_on, 0);
    edition_hooks.dumps(true);
    edition_hooks.dumps(false);
    mhash();
  }
  EXPECT_EQ(mhash_on, 1);
  EXPECT_EQ(mhashsize_idx, 3);
  EXPECT_NE(log_.text().find("MaterialHashing aus\n"), std::string::npos);
  EXPECT_NE(log_.text().find("keine MHash-Tabelle, mhash.dmp nicht geschrieben\n"), std::string::npos);
  EXPECT_NE(log_.text().find("keine MHash-Tabelle, mhash.dmp nicht gelesen\n"), std::string::npos);
  EXPECT_NE(log_.text().find("MaterialHashing ein\nDesired MHashSize : 3 = 32768\n"), std::string::npos);
}

TEST_F(OldEditionTest, HashSizingGivesTheRestToTheMaterialHash) {
  free_hashtabs();
  HashConfig(5120);
  // Index 2 means 16384 entries of 16 bytes, or 256 KB, which leaves 128 of the 384 KB. Index 3
  // would need 512 KB.
  EXPECT_NE(log_.text().find("MHashConfig: kb_avail= 384KB\n    MHash: i= 2 entrysize= 16 B\n"), std::string::npos)
      << log_.text();
  EXPECT_NE(log_.text().find("HashConfig: am Ende: kb_avail= 128KB\n"), std::string::npos);
  EXPECT_EQ(mhashsize_idx, 2);
}

// The six bench positions at depth 8 from cleared tables; the node total.
long bench_nodes() {
  long total = 0;
  for (const char* fen : bench_positions) {
    setup_fen(fen);
    // Clearing before every position keeps its node count independent of the positions searched
    // before it.
    clear_hash();
    read_learn();
    init_history();
    // With no clock and no node limit, max_it ends the search; a stop by time would make the
    // totals vary between runs.
    time_control_on = 0;
    fixed_time = 0;
    node_limit = 0;
    max_it = 9;
    search();
    total += nodes;
  }
  max_it = MAX_PLY;
  return total;
}

TEST_F(OldEditionTest, AfterAMateSearchTheBenchIsTheSameWithTheHashOnAndOff) {
  swlearn = 0;
  free_mhash();
  // The reference total is taken while no material table exists, so it has to come before
  // MaterialHashsize.
  long off = bench_nodes();
  mhash_preset = 2;
  mhash_on = MaterialHashsize();
  mhash_preset = -1;
  ASSERT_TRUE(mhash_on);
  // ms 2: a mate search stores eval_zero classifications; ms 0 puts EVALU8 back.
  set_default_evaluator(EV_EVAL_ZERO);
  // This short search leaves entries made under the other default evaluator. If the next bench
  // used them unchanged, its node total could differ.
  setup_fen(bench_positions[5]);
  max_it = 4;
  search();
  set_default_evaluator(EV_EVALU8);
  long on = bench_nodes();
  swlearn = 1;
  EXPECT_EQ(on, off);
  // Equal totals mean something only if the hash really answered probes.
  EXPECT_GT(mhash_found + mhash_swapped, 0);
}

}  // namespace
