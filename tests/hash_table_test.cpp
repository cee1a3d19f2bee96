// The transposition table: section layout, store and probe, mate values, bounds, replacement.
#include "search/hash_table.h"

#include <gtest/gtest.h>

#include "board/board.h"
#include "board/search_data.h"
#include "engine_test_support.h"
#include "system/shared_memory.h"

namespace {

class HashTable : public ::testing::Test {
 protected:
  void SetUp() override {
    setup_fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    create_search_table();
    ASSERT_TRUE(hash_on);
    hashage = 1;
  }
  void TearDown() override { free_hashtabs(); }

  // Puts the root position at ply p (a node that is searched at that distance from the root).
  void at_ply(int p, int depth) {
    node_stack[p] = node_stack[0];
    node = &node_stack[p];
    node->depth = int8_t(depth);
    epsq[p] = epsq[0];
    jntk = p;
    alpha[p] = -100, beta[p] = 100, ubeta[p] = 100;
    bestv[p] = -ZV;
    bstmv[p] = -1;
    hashmv[p] = 0;
  }
  // Stores value with the window of ply p for the node at ply p.
  void store(int p, int depth, int value, int lo, int hi, int best_index = -1) {
    at_ply(p, depth);
    alpha[p] = lo, beta[p] = hi;
    ASSERT_EQ(probe_hash(), 0);
    bestv[p] = value;
    bstmv[p] = best_index;
    store_hash(p);
  }
};

TEST_F(HashTable, DefaultBudgetGivesTheSizes) {
  EXPECT_EQ(hash_entries(), 262144u);
  EXPECT_EQ(probes, 4);
  EXPECT_EQ(hashmask, 131071u);
  // A probe runs over consecutive slots from the key's slot, past the last regular one.
  at_ply(1, 3);
  node->key_lo = 0xffffffffu;
  probe_hash();
  EXPECT_EQ(hashslots[1][0], hash_lite + 131071);
  EXPECT_EQ(hashslots[1][3], hash_lite + 131074);
  EXPECT_EQ(hash_dark, hash_lite + 131072 + 4);
}

TEST_F(HashTable, ExactEntryFinishesTheNodeWithItsMove) {
  MOVE m = find_move("e5f7");
  ASSERT_NE(m, 0u);
  movelist[jntw] = m;
  int idx = jntw++;
  store(2, 3, 37, -100, 100, idx);
  jntw = idx;
  at_ply(2, 3);
  EXPECT_EQ(probe_hash(), 1);
  EXPECT_EQ(bestv[2], 37);
  ASSERT_GT(bstmv[2], 0);
  EXPECT_EQ(movelist[bstmv[2]], m);
  // Not enough depth: the node goes on, with the slot marked.
  at_ply(2, 4);
  EXPECT_EQ(probe_hash(), 0);
  EXPECT_EQ(hashidx[2], 0);
  int move = 0, value = 0, flags = 0;
  EXPECT_EQ(get_hash_move(&move, &value, &flags), 1);
  EXPECT_EQ(MOVE(move), m);
  EXPECT_EQ(value, 37);
}

TEST_F(HashTable, MateValuesKeepTheirDistanceFromTheNode) {
  store(3, 2, ZV - 5, -100, 100);  // mate at ply 5, seen from ply 3
  at_ply(7, 2);
  EXPECT_EQ(probe_hash(), 1);
  EXPECT_EQ(bestv[7], ZV - 9);  // still two plies below the node
  store(3, 4, -ZV + 6, -100, 100);  // mated at ply 6, now searched deeper
  at_ply(1, 2);
  alpha[1] = -1, beta[1] = ubeta[1] = 0;  // a null window: a root move on a wider one is searched
  EXPECT_EQ(probe_hash(), 1);
  EXPECT_EQ(bestv[1], -ZV + 4);
}

struct BoundCase {
  int stored, lo, hi;       // value stored and the window it was found with
  int probe_alpha, probe_beta;
  int finished;             // probe result
  int best_after, ubeta_after;
};
void PrintTo(const BoundCase& c, std::ostream* out) { *out << "stored " << c.stored << " in [" << c.lo << "," << c.hi << "] probed [" << c.probe_alpha << "," << c.probe_beta << "]"; }
class HashBounds : public HashTable, public ::testing::WithParamInterface<BoundCase> {};
TEST_P(HashBounds, ProbeUsesTheBound) {
  const BoundCase& c = GetParam();
  store(2, 3, c.stored, c.lo, c.hi);
  at_ply(2, 3);
  alpha[2] = c.probe_alpha, beta[2] = c.probe_beta, ubeta[2] = c.probe_beta;
  EXPECT_EQ(probe_hash(), c.finished);
  EXPECT_EQ(bestv[2], c.best_after);
  EXPECT_EQ(ubeta[2], c.ubeta_after);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, HashBounds,
    ::testing::Values(BoundCase{50, 60, 100, 0, 200, 0, -ZV, 51},     // upper 50 inside: ubeta lowered
                      BoundCase{50, 60, 100, 50, 200, 1, 50, 200},    // upper at alpha: finished
                      BoundCase{50, 60, 100, -200, 40, 0, -ZV, 40},   // upper above ubeta: goes on
                      BoundCase{150, -100, 100, 0, 200, 0, 149, 200}, // lower below ubeta: best raised
                      BoundCase{150, -100, 100, 0, 120, 1, 150, 120}  // lower at ubeta: finished
                      ));

// A root move's node (ply 1) on a wider window than a null window gives the root its value and
// line from a search: an entry of enough depth gives it only its move. On a null window, and at
// any other ply, the entry finishes or bounds the node.
struct RootChildCase {
  int ply;
  int stored, lo, hi;  // value stored and the window it was found with
  int probe_alpha, probe_beta;
  int finished, best_after, ubeta_after;
};
void PrintTo(const RootChildCase& c, std::ostream* out) {
  *out << "ply " << c.ply << " stored " << c.stored << " in [" << c.lo << "," << c.hi << "] probed [" << c.probe_alpha
       << "," << c.probe_beta << "]";
}
class HashRootChild : public HashTable, public ::testing::WithParamInterface<RootChildCase> {};
TEST_P(HashRootChild, WideWindowAtPlyOneTakesOnlyTheMove) {
  const RootChildCase& c = GetParam();
  MOVE m = find_move("e5f7");
  movelist[jntw] = m;
  int idx = jntw++;
  store(c.ply, 3, c.stored, c.lo, c.hi, idx);
  jntw = idx;
  at_ply(c.ply, 3);
  alpha[c.ply] = c.probe_alpha, beta[c.ply] = ubeta[c.ply] = c.probe_beta;
  EXPECT_EQ(probe_hash(), c.finished);
  EXPECT_EQ(bestv[c.ply], c.best_after);
  EXPECT_EQ(ubeta[c.ply], c.ubeta_after);
  if (!c.finished) {
    ASSERT_EQ(hashidx[c.ply], 0);  // the entry's move comes first
    EXPECT_EQ(hashslots[c.ply][0]->move, m);
  }
}
INSTANTIATE_TEST_SUITE_P(
    Cases, HashRootChild,
    ::testing::Values(RootChildCase{1, 37, -100, 100, -60, 60, 0, -ZV, 60},  // exact, wide: searched
                      RootChildCase{1, 150, -100, 100, 0, 200, 0, -ZV, 200},  // lower, wide: no raised best
                      RootChildCase{1, 50, 60, 100, 0, 200, 0, -ZV, 200},     // upper, wide: ubeta kept
                      RootChildCase{1, 37, -100, 100, 36, 37, 1, 37, 37},     // exact, null window: finished
                      RootChildCase{1, 50, 60, 100, 50, 51, 1, 50, 51},       // upper at alpha: finished
                      RootChildCase{2, 37, -100, 100, -60, 60, 1, 37, 60}     // ply 2, wide: finished
                      ));

TEST_F(HashTable, MoveThatNoLongerFitsIsNotTaken) {
  MOVE m = find_move("e5f7");
  movelist[jntw] = m;
  int idx = jntw++;
  store(2, 3, 37, -100, 100, idx);
  jntw = idx;
  // The knight has gone: the same men elsewhere would give another key, so change the move's square.
  HASH_ENTRY* e = hashslots[2][0];
  MOVE bad = (m & 0xff00ffffu) | (MOVE(12) << 16);  // from e2, where a bishop stands
  e->move = bad;
  e->lock1 = node_stack[2].key_hi ^ bad;
  at_ply(2, 3);
  EXPECT_EQ(probe_hash(), 0);
  EXPECT_EQ(hashidx[2], -1);
}

TEST_F(HashTable, ReplacementPrefersOldThenShallowThenBounds) {
  at_ply(2, 3);
  probe_hash();
  HASH_ENTRY* slots[4];
  for (int i = 0; i < 4; i++) slots[i] = hashslots[2][i];
  auto fill = [&](int i, int age, int depth, int bound) {
    *slots[i] = HASH_ENTRY{};
    slots[i]->lock1 = 12345;  // another position
    slots[i]->age = uint8_t(age);
    slots[i]->depth = int8_t(depth);
    slots[i]->flags = uint8_t(bound);
  };
  hashage = 5;
  for (int i = 0; i < 4; i++) fill(i, 5, 9, BOUND_EXACT);
  fill(2, 4, 9, BOUND_EXACT);
  fill(1, 5, 2, BOUND_EXACT);
  store(2, 3, 10, -100, 100);
  EXPECT_EQ(slots[2]->depth, 3);  // the old entry goes first
  for (int i = 0; i < 4; i++) fill(i, 5, 9, BOUND_EXACT);
  fill(3, 5, 2, BOUND_EXACT);
  store(2, 3, 10, -100, 100);
  EXPECT_EQ(slots[3]->depth, 3);  // then a shallower one
  for (int i = 0; i < 4; i++) fill(i, 5, 9, BOUND_EXACT);
  fill(1, 5, 9, BOUND_LOWER);
  store(2, 3, 10, -100, 100);
  EXPECT_EQ(slots[1]->depth, 3);  // an exact result replaces a bound
  for (int i = 0; i < 4; i++) fill(i, 5, 9, BOUND_EXACT);
  store(2, 3, 200, -100, 100);  // a bound finds no slot
  for (int i = 0; i < 4; i++) EXPECT_EQ(slots[i]->depth, 9);
}

TEST_F(HashTable, StopWordLivesInTheSectionHeader) {
  write_stop_word(1);
  EXPECT_EQ(read_stop_word(), 1u);
  SHARED_SECTION other;
  char name[64];
  std::snprintf(name, sizeof name, "MirkolHash%d", ParentPid);
  int err = 0;
  size_t size = (size_t(hash_entries()) + 2 * size_t(probes) + 1) * 16;
  EXPECT_EQ(section_attach(name, size - 16, &other, &err), SECTION_MAP_FAILED);  // no view of a wrong size
  ASSERT_EQ(section_attach(name, size, &other, &err), SECTION_OK);
  EXPECT_EQ(static_cast<uint32_t*>(other.view)[1], 1u);
  static_cast<uint32_t*>(other.view)[1] = 0;
  EXPECT_EQ(read_stop_word(), 0u);
  section_close(&other);
  // A second creation of the same name is refused while it exists.
  SHARED_SECTION again;
  EXPECT_EQ(section_create(name, 64, &again, &err), SECTION_EXISTS);
}

}  // namespace
