// The learning file: the record written for the root, the records read back into the first
// slot of their run, and what a bad file leaves out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/game_record.h"
#include "board/board.h"
#include "board/board_check.h"
#include "board/search_data.h"
#include "engine_test_support.h"
#include "process_driver.h"
#include "search/hash_table.h"
#include "search/learn_file.h"
#include "table_support.h"

namespace {

// Tests the path of a learned result from the search root to a 32-byte file record and back into
// the hash table. Encode builds records independently of the engine and word picks fields out of
// written ones, so both directions are checked against the byte layout. The fixture gives each
// test a hash table, a temporary working directory and learning switched on. Tests that read
// follow one order: write the file, call read_learn, then look at the slot, probe the position or
// search. The engine's globals, such as swlearn, zugnr and bestv, are shared state that tests set
// directly.
struct Record {
  uint32_t key_lo, key_hi, move;
  int16_t value;
  uint8_t age;
  int8_t depth;
  uint8_t flags, ep;
  uint32_t side;
};

// The 32 bytes of a record, little-endian.
std::string encode(const Record& r) {
  // Zeroed so that the last four bytes, which no field fills, are 0 as the writer leaves them.
  unsigned char b[32] = {};
  auto put = [&](int at, uint32_t v, int n) {
    for (int i = 0; i < n; i++) b[at + i] = uint8_t(v >> (8 * i));
  };
  put(0, r.key_lo, 4);
  put(4, r.key_hi, 4);
  // The high key word is stored twice, at 4 and at 8, and the upper half of the low one is
  // repeated at 16.
  put(8, r.key_hi, 4);
  put(12, r.move, 4);
  put(16, r.key_lo >> 16, 2);
  put(18, uint16_t(r.value), 2);
  b[20] = r.age;
  b[21] = uint8_t(r.depth);
  b[22] = r.flags;
  b[23] = r.ep;
  put(24, r.side, 4);
  return std::string(reinterpret_cast<char*>(b), 32);
}

uint32_t word(const std::string& s, int at, int n = 4) {
  uint32_t v = 0;
  // Goes from the highest byte down, which undoes the little-endian order. The cast to uint8_t
  // keeps a negative char from spreading its sign into v. The result is unsigned, so signed fields
  // need a cast by the caller: bytes 2e fb read as 0xfb2e, which is -1234 as int16_t.
  for (int i = n - 1; i >= 0; i--) v = v << 8 | uint8_t(s[size_t(at + i)]);
  return v;
}

class Learning : public ::testing::Test {
 protected:
  void SetUp() override {
    tables_init(1024);
    saved_cwd_ = std::filesystem::current_path();
    // The learning file is opened by a relative name, so changing the directory keeps the test
    // from touching a real one.
    std::filesystem::current_path(dir_.path);
    swlearn = 1;
  }
  void TearDown() override {
    // Must come before dir_ is destroyed, or the process would be left in a removed directory.
    std::filesystem::current_path(saved_cwd_);
    send_ihsh_hook = saved_hook_;
  }
  void write_file(const std::string& bytes) const { dir_.write(learn_file_name, bytes); }

  TempDir dir_;
  std::filesystem::path saved_cwd_;
  // Taken when the fixture is constructed, before a test body can install its own hook.
  void (*saved_hook_)() = send_ihsh_hook;
};

TEST_F(Learning, RecordHoldsTheRootsFields) {
  setup_fen("r3k2r/ppp2ppp/8/3pP3/8/8/PPP2PPP/R3K2R w Kq d6 0 12");
  // Larger than a byte on purpose: the age field keeps the low 8 bits, 261 - 256 = 5.
  zugnr = 261;
  iteration = 7;
  bestv[0] = -1234;
  movelist[1] = find_move("e1g1");
  ASSERT_NE(movelist[1], 0u);
  ASSERT_EQ(write_learn(1), 0);
  std::string f = dir_.read(learn_file_name);
  ASSERT_EQ(f.size(), 32u);
  EXPECT_EQ(word(f, 0), node_stack[0].key_lo);
  EXPECT_EQ(word(f, 4), node_stack[0].key_hi);
  EXPECT_EQ(word(f, 8), node_stack[0].key_hi);
  EXPECT_EQ(word(f, 12), movelist[1]);
  EXPECT_EQ(word(f, 16, 2), node_stack[0].key_lo >> 16);
  EXPECT_EQ(int16_t(word(f, 18, 2)), -1234);
  EXPECT_EQ(uint8_t(f[20]), 261 & 0xff);
  EXPECT_EQ(int8_t(f[21]), 7);
  // Castling rights sit above the two lowest bits, hence the factor 4; K and q in the FEN give
  // CR_WK and CR_BQ.
  EXPECT_EQ(uint8_t(f[22]), (CR_WK | CR_BQ) * 4);
  // Squares count from a1 = 0 by ranks: d6 is 5 x 8 + 3 = 43.
  EXPECT_EQ(uint8_t(f[23]), 43);  // d6
  EXPECT_EQ(word(f, 24), 0u);
  EXPECT_EQ(word(f, 28), 0u);
  // A second record is appended.
  ASSERT_EQ(write_learn(1), 0);
  EXPECT_EQ(dir_.read(learn_file_name).size(), 64u);
}

TEST_F(Learning, RecordReturnsAfterARestart) {
  const char* fen = "rnbqkb1r/pppp1ppp/5n2/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3";
  setup_fen(fen);
  iteration = 9;
  bestv[0] = 77;
  movelist[1] = find_move("f3e5");
  ASSERT_EQ(write_learn(1), 0);
  // Stands in for the restart: after it, a hit for this position has to come from the file.
  clear_hash();
  int ihsh = 0;
  static int* counter;
  // The hook is a plain function pointer, so its lambda cannot capture; it reaches the local ihsh
  // through this static pointer. TearDown must restore the hook, since ihsh is gone after the
  // test.
  counter = &ihsh;
  send_ihsh_hook = [] { ++*counter; };
  read_learn();
  EXPECT_EQ(ihsh, 1) << "the worker hears of the clearing";
  setup_fen(fen);
  int mv = 0, v = 0, flags = 0;
  ASSERT_EQ(get_hash_move(&mv, &v, &flags), 1);
  EXPECT_EQ(MOVE(mv), movelist[1]);
  EXPECT_EQ(v, 77);
}

// Records share the first slot of their run: a deeper one replaces, a shallower one does not.
TEST_F(Learning, FirstSlotTakesTheDeeperRecord) {
  // The three low key words end in the same 0005 and so lead to one run, while their upper halves
  // differ. Depths 3, 6, 4 in this order show a first entry, a replacement and a refusal.
  Record a{0x11110005, 0xaaaa0001, 0x0c140000, 40, 3, 3, 0, 0, 0};
  Record b{0x22220005, 0xbbbb0002, 0x1c0c4000, -50, 4, 6, 8, 0, 0};
  Record c{0x33330005, 0xcccc0003, 0x140c0000, 60, 5, 4, 0, 0, 0};
  write_file(encode(a) + encode(b) + encode(c));
  LogCapture log;
  read_learn();
  const HASH_ENTRY* e = hash_slot(WHITE, b.key_lo, 0);
  // The locks are stored XORed, lock1 with the move and lock2 with the value, so each check undoes
  // that before comparing with the key.
  EXPECT_EQ(e->lock1 ^ e->move, b.key_hi);
  EXPECT_EQ(e->move, b.move);
  EXPECT_EQ(uint16_t(e->lock2 ^ uint16_t(e->value)), b.key_lo >> 16);
  EXPECT_EQ(e->value, -50);
  EXPECT_EQ(e->depth, 6);
  EXPECT_EQ(e->age, 4);
  EXPECT_EQ(e->flags, 8);
  EXPECT_EQ(hash_slot(WHITE, b.key_lo, 1)->depth, 0) << "only the first slot of the run";
  EXPECT_EQ(log.count("read_learn: dpt= 3,"), 1);
  EXPECT_EQ(log.count("read_learn: dpt= 6,"), 1);
  EXPECT_EQ(log.count("not r_learn: dpt= 4 <= htdpth 6 ,"), 1) << log.text();
}

TEST_F(Learning, BadRecordsAndTheShortTailAreLeftOut) {
  Record good{0x44440009, 0xdddd0004, 0x0c140000, 12, 1, 5, 0, 0, 1};
  Record side{0x5555000a, 0xeeee0005, 0x0c140000, 12, 1, 5, 0, 0, 2};
  Record value{0x6666000b, 0xffff0006, 0x0c140000, -32768, 1, 5, 0, 0, 0};
  // Record 1 has a side that is neither 0 nor 1, record 2 the value -32768, and the five bytes at
  // the end are too short for a record. Numbers in the log count from 0.
  write_file(encode(good) + encode(side) + encode(value) + std::string(5, '\x07'));
  LogCapture log;
  read_learn();
  EXPECT_EQ(hash_slot(BLACK, good.key_lo, 0)->depth, 5);
  EXPECT_EQ(hash_slot(WHITE, value.key_lo, 0)->depth, 0);
  // An invalid side must not end up in either colour's table, so both are looked at.
  EXPECT_EQ(hash_slot(WHITE, side.key_lo, 0)->depth, 0);
  EXPECT_EQ(hash_slot(BLACK, side.key_lo, 0)->depth, 0);
  EXPECT_EQ(log.count("read_learn: bad record 1\n"), 1) << log.text();
  EXPECT_EQ(log.count("read_learn: bad record 2\n"), 1);
  EXPECT_EQ(log.count("read_learn: dpt="), 1);
}

TEST_F(Learning, WithoutATableNothingIsRead) {
  Record good{0x44440009, 0xdddd0004, 0x0c140000, 12, 1, 5, 0, 0, 1};
  write_file(encode(good));
  free_hashtabs();
  LogCapture log;
  read_learn();
  EXPECT_EQ(log.count("read_learn"), 0) << log.text();
  // The table is back and the record is good, so the empty slot below can only be due to swlearn.
  tables_init(1024);
  swlearn = 0;
  read_learn();
  EXPECT_EQ(hash_slot(BLACK, good.key_lo, 0)->depth, 0) << "learning switched off";
}

// A record is only as good as its move word: words no generator makes are never played.
TEST_F(Learning, GarbageMovesAreNeverMade) {
  // The position after Ke8-d7, where the knight on e3 can take on d5.
  setup_fen("8/3k4/8/3p4/8/4N3/8/4K3 w - - 1 2");
  // These are the keys of the position one ply below the root searched later, so the search meets
  // the planted entry after Ke8-d7.
  uint32_t lo = node->key_lo, hi = node->key_hi;
  MOVE capture = find_move("e3d5");
  ASSERT_NE(capture, 0u);
  // Each word is the legal capture altered in one respect, so the key matches and only the move is
  // wrong.
  MOVE words[] = {capture | MV_PROMO,          // a knight that promotes
                  capture | MV_SPECIAL,        // en passant by a knight
                  capture & ~MV_CAPTURE,       // a capture that takes nothing
                  (capture & 0xffffu) | 0xc8ff0000u};  // squares beyond the board
  for (MOVE w : words) {
    write_file(encode(Record{lo, hi, w, 0, 1, 1, 0, 0, WHITE}));
    // The root is one ply earlier with Black to move; the planted record is therefore met inside
    // the tree, not at the root.
    setup_fen("4k3/8/8/3p4/8/4N3/8/4K3 b - - 0 1");
    read_learn();
    std::string best = search_to(4, false);
    EXPECT_FALSE(best.empty());
    // An impossible move that was made and taken back could leave the board damaged, so the board
    // is checked as well as the presence of a best move.
    EXPECT_EQ(search_board_difference(), "") << std::hex << w;
  }
}

}  // namespace
