// The dumps of the transposition table and the pawn hash: a round trip, and what a dump that
// does not fit the table changes (nothing) or a truncated one loads (its first part).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "eval/pawn_hash.h"
#include "search/hash_dumps.h"
#include "search/hash_table.h"
#include "table_support.h"
#include "engine_test_support.h"

namespace {

// Both main tables and the pawn hash as bytes.
std::string main_tables() {
  // Each of the two tables holds half the entries plus `probes` further slots. The extra slots
  // belong to the comparison, as they are part of the dump too.
  size_t n = (hash_entries() / 2 + size_t(probes)) * sizeof(HASH_ENTRY);
  // Lite comes before dark, the same order as in the dump; the truncation test relies on this when
  // it cuts the string in half.
  return std::string(reinterpret_cast<char*>(hash_lite), n) + std::string(reinterpret_cast<char*>(hash_dark), n);
}
std::string pawn_table() {
  return std::string(reinterpret_cast<char*>(pawnhash), (phashmask + 1) * sizeof(PEHASH_ENTRY));
}

// Each test starts with both kinds of table allocated and filled. The fixture owns the dump files,
// so a test must not close one itself.
class Dumps : public ::testing::Test {
 protected:
  void SetUp() override {
    tables_init(0);
    HashConfig(1024);
    ASSERT_TRUE(hash_on && phash_on);
    // Filled tables matter: with empty ones, a load that did nothing would still pass the round
    // trip.
    fill();
  }
  void TearDown() override {
    for (FILE* f : files_) std::fclose(f);
  }
  // Tables with the entries of a short search.
  void fill() {
    setup_fen("r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4");
    search_to(5);
  }
  // A dump in a temporary file, read from its start.
  FILE* dump(void (*writer)(FILE*)) {
    FILE* f = std::tmpfile();
    // Registered before writing, so TearDown closes the file however the test ends; a tmpfile is
    // deleted on closing.
    files_.push_back(f);
    writer(f);
    // Besides going back to the start, a reposition is required by C between writing and reading
    // on one stream.
    std::rewind(f);
    return f;
  }
  FILE* dump_main() { return dump(dump_hash); }
  FILE* dump_pawns() { return dump(dump_phash); }
  std::vector<FILE*> files_;
};

TEST_F(Dumps, RoundTripGivesTheSameTables) {
  std::string main = main_tables(), pawns = pawn_table();
  long fs = FS;
  // A positive count is needed so that the value restored from the dump can be told from the 0 set
  // below.
  ASSERT_GT(fs, 0);
  FILE* h = dump_main();
  FILE* p = dump_pawns();
  clear_hash();
  clear_pawnhash();
  FS = 0;
  LogCapture log;
  load_hash(h);
  load_phash(p);
  // Compared as a bool, because EXPECT_EQ would print both tables as text on a failure.
  EXPECT_TRUE(main_tables() == main);
  EXPECT_TRUE(pawn_table() == pawns);
  EXPECT_EQ(FS, fs);
  EXPECT_EQ(log.count("load_hash ok\n"), 1) << log.text();
  EXPECT_EQ(log.count("load_phash ok\n"), 1);
}

TEST_F(Dumps, DumpOfAnotherSizeChangesNothing) {
  FILE* h = dump_main();
  FILE* p = dump_pawns();
  int old_index = hashsize_idx, old_pawn_index = phashsize_idx;
  HashConfig(4096);
  // Both size indexes must really have changed, or the dumps would fit and the test would prove
  // nothing.
  ASSERT_NE(hashsize_idx, old_index);
  ASSERT_NE(phashsize_idx, old_pawn_index);
  // The new tables get contents of their own, so that a refused load which clears them is noticed
  // as well as one which overwrites them.
  fill();
  std::string main = main_tables(), pawns = pawn_table();
  long fs = FS;
  LogCapture log;
  load_hash(h);
  load_phash(p);
  EXPECT_TRUE(main_tables() == main);
  EXPECT_TRUE(pawn_table() == pawns);
  EXPECT_EQ(FS, fs);
  EXPECT_EQ(log.count("Error reading hash dump hash_size: " + std::to_string(hashsize_idx) + ", read: " +
                      std::to_string(old_index) + "\n"),
            1)
      << log.text();
  EXPECT_EQ(log.count("Error reading pawnhash dump phash_size: "), 1);
}

struct HeaderCase {
  const char* name;
  // Counted in 32-bit words from the start of the file, so word 2 lies at byte 8.
  int word;   // header word replaced
  int value;
  const char* log;
};
void PrintTo(const HeaderCase& c, std::ostream* out) { *out << c.name; }

class DumpHeader : public Dumps, public ::testing::WithParamInterface<HeaderCase> {};

// The dump fits the table in every other respect, so the one replaced word must cause the refusal.
TEST_P(DumpHeader, MismatchChangesNothing) {
  const HeaderCase& c = GetParam();
  FILE* h = dump_main();
  std::fseek(h, 4L * c.word, SEEK_SET);
  int32_t v = c.value;
  std::fwrite(&v, sizeof v, 1, h);
  std::rewind(h);
  clear_hash();
  // An arbitrary marker: a refused load must leave it, neither resetting FS nor taking the dump's
  // count.
  FS = 3;
  std::string main = main_tables();
  LogCapture log;
  load_hash(h);
  EXPECT_TRUE(main_tables() == main);
  EXPECT_EQ(FS, 3);
  EXPECT_EQ(log.count(c.log), 1) << log.text();
}

// Each replacement has to differ from the running configuration. The last row also fixes `probes`
// at 4 through its log text, so it must change together with that setting.
INSTANTIATE_TEST_SUITE_P(Words, DumpHeader,
                         ::testing::Values(HeaderCase{"size_index", 0, 9, "Error reading hash dump hash_size: "},
                                           HeaderCase{"entry_count", 1, 1000, "Error reading hash dump actual: "},
                                           HeaderCase{"probes", 2, 3, "Error reading hash dump probes: 4, read: 3\n"}),
                         [](const ::testing::TestParamInfo<HeaderCase>& i) { return std::string(i.param.name); });

TEST_F(Dumps, TruncatedDumpStaysPartlyLoaded) {
  std::string main = main_tables();
  // Both tables have the same byte size, so the first half is exactly the lite one.
  size_t half = main.size() / 2;
  FILE* h = dump_main();
  // The header, the lite table and the first ten entries of the dark one.
  std::string bytes(16 + half + 10 * sizeof(HASH_ENTRY), '\0');
  ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), h), bytes.size());
  FILE* cut = std::tmpfile();
  files_.push_back(cut);
  std::fwrite(bytes.data(), 1, bytes.size(), cut);
  std::rewind(cut);
  // Cleared first, so that lite entries found afterwards can only have come from the cut file.
  clear_hash();
  LogCapture log;
  load_hash(cut);
  std::string now = main_tables();
  EXPECT_TRUE(now.compare(0, half, main, 0, half) == 0) << "the lite table is loaded";
  // The number logged is the count of whole dark entries that were read before the file ended.
  EXPECT_EQ(log.count("Error reading hash dump dark 10\n"), 1) << log.text();
  EXPECT_EQ(log.count("load_hash ok"), 0);
}

// Without tables a dump reads nothing: not even its header.
TEST_F(Dumps, WithoutATableNothingIsRead) {
  // Freed before the dumps are made, so the writers too must cope with absent tables.
  free_hashtabs();
  FILE* h = dump_main();
  FILE* p = dump_pawns();
  LogCapture log;
  load_hash(h);
  load_phash(p);
  // A position of 0 shows that the refusal comes before the first read; it is still logged once
  // for each table.
  EXPECT_EQ(std::ftell(h), 0);
  EXPECT_EQ(std::ftell(p), 0);
  EXPECT_EQ(log.count("Error reading hash dump"), 1) << log.text();
  EXPECT_EQ(log.count("Error reading pawnhash dump"), 1);
}

}  // namespace
