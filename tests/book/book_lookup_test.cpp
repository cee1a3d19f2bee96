// Choosing and listing book moves: weights, questionable moves, the tournament book, the
// repetition test, and the hash book searched on disk.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/run_flags.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "book_support.h"
#include "books/hash_book.h"
#include "books/opening_book.h"
#include "search/search_driver.h"

namespace {

// Works for moves marked MV_BAD as well: listing() prints the mark itself and takes the squares
// from here.
std::string coords(MOVE m) {
  char text[6];
  coord_text(m, text);
  return text;
}

// Index of a legal move in zugliste, or 0.
int index_of(const std::string& move) {
  // The moves start at index 1, which leaves 0 free for "not found"; zugliste_len is one past the
  // last move.
  for (int i = 1; i < zugliste_len; i++)
    if (coords(zugliste[i]) == move) return i;
  return 0;
}

std::string pick() {
  MOVE m = 0;
  get_book_move(&m);
  // get_book_move reports that it has no move by MV_BAD in m, so the mark is tested before the
  // squares are read.
  return m & MV_BAD ? "none" : coords(m);
}

class Lookup : public BookTest {
 protected:
  void open(const std::string& text) {
    dir_.write("opening.bok", text);
    open_book("opening.bok");
    ASSERT_EQ(swbook, 1);
  }
  // The last listing as "move weight" words; questionable moves carry a '?'.
  std::string listing() const {
    std::string out;
    if (listings_.empty()) return "<none>";
    for (MOVE m : listings_.back()) {
      if (m & MV_BAD) out += '?';
      out += coords(m);
      out += ' ';
    }
    return out;
  }
};

TEST_F(Lookup, WeightsThreeToOne) {
  open("e2e4\ne2e4\ne2e4\nd2d4\n");
  // A fixed seed makes the 4000 draws the same on every run with the same C library.
  std::srand(17);
  int e4 = 0, d4 = 0;
  for (int i = 0; i < 4000; i++) {
    std::string m = pick();
    e4 += m == "e2e4";
    d4 += m == "d2d4";
  }
  // The sum also shows that no pick came back as "none". The bound below is 3 * sqrt(4000 * 0.75 *
  // 0.25), about 82.
  EXPECT_EQ(e4 + d4, 4000);
  EXPECT_NEAR(e4, 3000, 82);  // three standard deviations
}

TEST_F(Lookup, QuestionableMoveIsAvoidedAndListedLast) {
  open("d2d4?\ne2e4\ne2e4\nc2c4\n");
  for (int i = 0; i < 200; i++) ASSERT_NE(pick(), "d2d4");
  int d4 = index_of("d2d4");
  EXPECT_TRUE(zugliste[d4] & MV_BAD);
  // After 200 picks the list still holds one entry, so a pick starts it anew and does not append
  // to it.
  ASSERT_EQ(avoid_count, 1);
  EXPECT_EQ(coords(MOVE(avoid_list[0])), "d2d4");
  gen_game_moves();
  get_next_book();
  EXPECT_EQ(listing(), "e2e4 c2c4 ?d2d4 ");
  EXPECT_NE(log_text().find("\tZug: ?d2-d4  Anz: -1\n"), std::string::npos) << log_text();
}

TEST_F(Lookup, AvoidListTakesTen) {
  // Twelve questionable moves against room for ten: the list stops at ten, but all twelve are
  // marked in zugliste, and the two left over are not played either.
  open("a2a3?\na2a4?\nb2b3?\nb2b4?\nc2c3?\nc2c4?\nd2d3?\nd2d4?\ne2e3?\ne2e4?\nf2f3?\nf2f4?\n");
  EXPECT_EQ(pick(), "none");
  EXPECT_EQ(avoid_count, 10);
  int marked = 0;
  for (int i = 1; i < zugliste_len; i++) marked += (zugliste[i] & MV_BAD) != 0;
  EXPECT_EQ(marked, 12);
}

TEST_F(Lookup, ListingIsOrderedByCount) {
  open("e2e4\ne2e4\nd2d4\nd2d4\nd2d4\ng1f3?\nc2c4\n");
  get_next_book();
  EXPECT_EQ(listing(), "d2d4 e2e4 c2c4 ?g1f3 ");
  EXPECT_NE(log_text().find("get_next_book: bzi= 4, Zug: d2-d4  \n"), std::string::npos);
  protocol_mode = 1;
  ::testing::internal::CaptureStdout();
  get_next_book();
  // Counts are the number of lines with the move; a questionable move shows -1 and so sorts last.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), " d2-d4   3\n e2-e4   2\n c2-c4   1\n ?g1-f3  -1\n");
}

TEST_F(Lookup, ListingLeavesTheLegalMovesAlone) {
  open("e2e4\nd2d4?\n");
  pick();
  // The index is taken before the listing, so the check below also fails if the listing reorders
  // zugliste.
  int d4 = index_of("d2d4");
  get_next_book();
  EXPECT_TRUE(zugliste[d4] & MV_BAD);
  EXPECT_EQ(avoid_count, 1);
}

TEST_F(Lookup, NothingBelowTheLimitOrWhilePondering) {
  open("e2e4\n");
  book_limit = 99999;
  get_next_book();
  EXPECT_TRUE(listings_.empty());
  book_limit = 0;
  // The two refusals differ: below the limit no listing is sent, while pondering an empty one is.
  inpb = 1;
  get_next_book();
  // Cleared ahead of the ASSERT, which would leave the test on failure with the global still set
  // for the next one.
  inpb = 0;
  ASSERT_EQ(listings_.size(), 1u);
  EXPECT_TRUE(listings_.back().empty());
}

TEST_F(Lookup, NoBookGivesNoMove) {
  EXPECT_EQ(pick(), "none");
  ASSERT_EQ(listings_.size(), 1u);
  EXPECT_TRUE(listings_.back().empty());
}

// A book move back into a game position is skipped, unless the tournament book has it: its
// candidates leave the main book and its repetition test out.
struct RepetitionCase {
  const char* name;
  bool tournament;
  const char* move;
  bool logged;
};
void PrintTo(const RepetitionCase& c, std::ostream* out) { *out << c.name; }

class Repetition : public Lookup, public ::testing::WithParamInterface<RepetitionCase> {};

TEST_P(Repetition, InTheMainBookOnly) {
  // Five plies are played and the book's sixth, g8f6, brings back the position after ply 2. The
  // main book alone therefore has nothing to offer, while the same line in the tournament book is
  // played without the test.
  const char* line = "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6\n";
  if (GetParam().tournament) dir_.write("turnier.bok", line);
  open(line);
  play_game("g1f3 g8f6 f3g1 f6g8 g1f3");
  EXPECT_EQ(pick(), GetParam().move);
  EXPECT_EQ(log_text().find("Zugwiederholung im Buch") != std::string::npos, GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(Cases, Repetition,
                         ::testing::Values(RepetitionCase{"MainBook", false, "none", true},
                                           RepetitionCase{"TournamentBook", true, "g8f6", false}),
                         [](const ::testing::TestParamInfo<RepetitionCase>& p) { return std::string(p.param.name); });

TEST_F(Lookup, TournamentCandidateSuppressesTheMainBook) {
  dir_.write("turnier.bok", "d2d4\n");
  // The main book's move has three times the weight; if the books were mixed, 50 picks in a row of
  // d2d4 would be practically impossible.
  open("e2e4\ne2e4\ne2e4\n");
  for (int i = 0; i < 50; i++) ASSERT_EQ(pick(), "d2d4");
}

TEST_F(Lookup, TournamentQuestionableMoveIsNotPlayedFromTheMainBook) {
  dir_.write("turnier.bok", "e2e4?\n");
  open("e2e4\n");
  // The tournament book's '?' holds against the main book's plain entry for the same move.
  EXPECT_EQ(pick(), "none");
  EXPECT_EQ(avoid_count, 1);
}

class HashBook : public Lookup {
 protected:
  // Switches bzh on with the book name as the answer.
  void switch_on(const std::string& name) {
    answer(name + "\n");
    // swbzh carries the wish into hash_book_switch, which sets it back to 0 when the book cannot
    // be opened. The answer is queued first because the switch asks for the name; on success it
    // also makes a listing, which tests read without calling get_next_book.
    swbzh = 1;
    hash_book_switch();
  }
};

struct ProbeCase {
  uint32_t hi, lo;
  int value;  // 0: not in the file
};
void PrintTo(const ProbeCase& c, std::ostream* out) { *out << std::hex << c.hi << ":" << c.lo; }

class HashProbe : public HashBook, public ::testing::WithParamInterface<ProbeCase> {};

TEST_P(HashProbe, FindsKeysInUnsignedHighWordOrder) {
  // Records are given low word first, the reverse of ProbeCase: {5, 1, 11} is found as hi 1, lo 5.
  // A signed comparison would put 0x80000000 below 1 and lose keys. Two records share that high
  // word, so the low word has to decide between them.
  write_hash_file(dir_, "hb.hbl",
                  {{5, 1, 11},
                   {0xffffffff, 0x7fffffff, 12},
                   {0, 0x80000000, 13},
                   {1, 0x80000000, 14},
                   {2, 0xfffffffe, 15},
                   {0xffffffff, 0xffffffff, 16},
                   {7, 0, 17}},
                  5);
  write_hash_file(dir_, "hb.hbd", {});
  switch_on("hb");
  ASSERT_EQ(swbzh, 1);
  EXPECT_EQ(probe_hashbook(0, GetParam().lo, GetParam().hi), GetParam().value);
  // Side 0 is looked up in the .hbl file and side 1 in the .hbd file, which is empty here.
  EXPECT_EQ(probe_hashbook(1, GetParam().lo, GetParam().hi), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, HashProbe,
                         ::testing::Values(ProbeCase{1, 5, 11}, ProbeCase{0x7fffffff, 0xffffffff, 12},
                                           ProbeCase{0x80000000, 0, 13}, ProbeCase{0x80000000, 1, 14},
                                           ProbeCase{0xfffffffe, 2, 15}, ProbeCase{0xffffffff, 0xffffffff, 16},
                                           ProbeCase{0, 7, 17}, ProbeCase{0x7fffffff, 0xfffffffe, 0},
                                           ProbeCase{0x80000000, 2, 0}, ProbeCase{0, 0, 0}),
                         [](const ::testing::TestParamInfo<ProbeCase>& p) {
                           char name[32];
                           // Test names allow letters, digits and underscores, so the colon of
                           // PrintTo cannot be used. The name takes 19 characters and the
                           // terminator.
                           std::snprintf(name, sizeof name, "Key%08x%08x", p.param.hi, p.param.lo);
                           return std::string(name);
                         });

TEST_F(HashBook, ZeroWeighsOneAndNegativeIsQuestionable) {
  // After a White move Black is to move, so the records for White's choices at the start go into
  // the .hbd file.
  write_hash_file(dir_, "hb.hbd", {after("e2e4", 0), after("d2d4", -3), after("c2c4", 2)});
  write_hash_file(dir_, "hb.hbl", {});
  switch_on("hb");
  // The weights are 2, 1 (from 0) and -3; the log keeps the file's own -3, where a text book shows
  // -1.
  EXPECT_EQ(listing(), "c2c4 e2e4 ?d2d4 ");
  EXPECT_NE(log_text().find("\tZug: ?d2-d4  Anz: -3\n"), std::string::npos);
  std::srand(5);
  for (int i = 0; i < 100; i++) ASSERT_NE(pick(), "d2d4");
  EXPECT_EQ(avoid_count, 1);
}

// The pick draws over the generator's whole range: weights past 32767 reach every candidate.
TEST_F(HashBook, LargeWeightsReachTheLaterCandidates) {
  // The weights add up to 65534. A draw that ended at 32767 would stay within the first candidate,
  // and d4 would come out near 0 or 400. A fair draw gives about 200 with a standard deviation of
  // 10.
  write_hash_file(dir_, "hb.hbd", {after("e2e4", 32767), after("d2d4", 32767)});
  write_hash_file(dir_, "hb.hbl", {});
  switch_on("hb");
  std::srand(3);
  int d4 = 0;
  for (int i = 0; i < 400; i++) d4 += pick() == "d2d4";
  EXPECT_GT(d4, 100);
  EXPECT_LT(d4, 300);
}

TEST_F(HashBook, SwitchingOnAndOff) {
  dir_.write("opening.bok", "d2d4\n");
  open_book("opening.bok");
  // Switched off by hand so that the 1 seen below comes from the hash book, and the 0 after
  // switching off is the old value put back.
  swbook = 0;
  int main_limit = book_limit;
  write_hash_file(dir_, "hb.hbd", {after("e2e4", 4)});
  write_hash_file(dir_, "hb.hbl", {});
  switch_on("hb");
  EXPECT_EQ(swbz, 1);
  EXPECT_EQ(swbook, 1);
  EXPECT_EQ(book_limit, HASH_BOOK_LIMIT);
  EXPECT_EQ(listing(), "e2e4 ");
  EXPECT_EQ(pick(), "e2e4");
  swbzh = 0;
  hash_book_switch();
  EXPECT_EQ(swbz, 0);
  EXPECT_EQ(swbook, 0);
  EXPECT_EQ(book_limit, main_limit);
  // The main book stayed loaded beside the hash book, and get_book_move uses it although swbook is
  // 0.
  EXPECT_EQ(pick(), "d2d4");
  EXPECT_EQ(probe_hashbook(1, after("e2e4", 0).lo, after("e2e4", 0).hi), 0);
}

TEST_F(HashBook, ListsWhateverTheMaterial) {
  write_hash_file(dir_, "hb.hbd", {after("e2e4", 4)});
  write_hash_file(dir_, "hb.hbl", {});
  switch_on("hb");
  // Raised after switch_on, which sets the limit to HASH_BOOK_LIMIT.
  book_limit = 99999;
  get_next_book();
  EXPECT_EQ(listing(), "e2e4 ");
  EXPECT_EQ(get_book_key(), -1);
}

TEST_F(HashBook, AnswerZeroOpensNothing) {
  write_hash_file(dir_, "hb.hbd", {after("e2e4", 4)});
  write_hash_file(dir_, "hb.hbl", {});
  switch_on("0");
  EXPECT_EQ(swbzh, 0);
  EXPECT_EQ(book_limit, NO_BOOK_LIMIT);
  EXPECT_EQ(probe_hashbook(1, after("e2e4", 0).lo, after("e2e4", 0).hi), 0);
}

TEST_F(HashBook, MissingFileLeavesTheSwitchOff) {
  // White's file alone is not enough: the switch goes back off and the limit stays as it was
  // without a book.
  write_hash_file(dir_, "hb.hbl", {});
  switch_on("hb");
  EXPECT_EQ(swbzh, 0);
  EXPECT_EQ(messages_.back(), "kann Datei fuer Schwarz nicht oeffnen!");
  switch_on("nirgends");
  EXPECT_EQ(messages_.back(), "kann Datei fuer Weiss nicht oeffnen!");
  EXPECT_EQ(book_limit, NO_BOOK_LIMIT);
}

TEST_F(HashBook, ShrunkFileIsAMiss) {
  write_hash_file(dir_, "hb.hbd", {after("e2e4", 4), after("d2d4", 5), after("c2c4", 6)});
  write_hash_file(dir_, "hb.hbl", {});
  switch_on("hb");
  // Emptied while the book is open, so the probe still reads where a record used to be. With three
  // records a search could go on to a second one; the single log line shows that it stops at the
  // first failed read.
  std::filesystem::resize_file(dir_.path / "hb.hbd", 0);
  HashRecord e4 = after("e2e4", 0);
  EXPECT_EQ(probe_hashbook(1, e4.lo, e4.hi), 0);
  std::string log = log_text();
  size_t first = log.find("fread ging schief\n");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(log.find("fread ging schief\n", first + 1), std::string::npos);  // one failed read ends the probe
}

}  // namespace
