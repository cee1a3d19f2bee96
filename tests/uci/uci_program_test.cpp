// MirkolUCI driven over pipes as a chess interface drives it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "process_driver.h"

namespace {

// Runs the engine as a child process for each test, writes UCI lines to its input and judges the
// lines that come back. The fixture finishes the handshake and turns the book off before the test
// body, then quits the process and removes its directory afterwards. Tests read on to a marker
// line such as readyok or bestmove. Reading consumes output, so answers must be fetched in the
// order they arrive. The timeout is in milliseconds and applies to one line, not to a whole
// search.
constexpr int WAIT_MS = 20000;

// A UCI session in a scratch directory, past the handshake and the first readyok. The opening
// book is off: every "go" searches.
class Uci : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so this must be a writable array and not a
    // pointer to a literal. The result points into the array and is copied into dir_ before the
    // array goes out of scope.
    char dir_template[] = "/tmp/uci_test_XXXXXX";
    dir_ = mkdtemp(dir_template);
    engine_ = new Child(program_path("MirkolUCI"), {}, dir_);
    engine_->send("uci\n");
    handshake_ = lines_until("uciok");
    // The isready shares the write with the option, so its readyok also marks the end of any
    // output the option caused, and a test starts with nothing left over in the pipe.
    engine_->send("setoption name OwnBook value false\nisready\n");
    // A failed ASSERT here makes GoogleTest skip the test body, but TearDown still runs.
    ASSERT_TRUE(seen("readyok"));
  }
  // The order matters: the process is ended and its result collected before the Child is deleted
  // and the directory it was given is removed. The signal check is an EXPECT, so a crash is
  // reported and the cleanup still happens.
  void TearDown() override {
    engine_->send("quit\n");
    RunResult r = engine_->finish(WAIT_MS);
    EXPECT_EQ(r.signal, 0);
    delete engine_;
    std::system(("rm -rf " + dir_).c_str());
  }
  // Output lines up to and including the first that begins with word.
  std::vector<std::string> lines_until(const std::string& word) {
    std::vector<std::string> out;
    std::string line;
    while (engine_->read_line(line, WAIT_MS)) {
      out.push_back(line);
      // rfind with position 0 can match only at the start of the line, so this is a prefix test:
      // "bestmove" accepts "bestmove e2e4 ponder e7e5".
      if (line.rfind(word, 0) == 0) return out;
    }
    // Reached when read_line gives up. The failure is not fatal, so the caller still gets the
    // partial output.
    ADD_FAILURE() << "no line beginning with " << word;
    return out;
  }
  bool seen(const std::string& word) {
    std::vector<std::string> l = lines_until(word);
    // After a timeout the list may be empty or end in some other line, hence both checks.
    return !l.empty() && l.back().rfind(word, 0) == 0;
  }
  // Sends the lines and returns the output up to the next bestmove line.
  std::vector<std::string> search(const std::string& lines) {
    engine_->send(lines);
    return lines_until("bestmove");
  }
  static bool has_prefix(const std::vector<std::string>& lines, const std::string& p) {
    for (const std::string& l : lines)
      if (l.rfind(p, 0) == 0) return true;
    return false;
  }
  // The key must include its trailing space: "info depth " on "info depth 5 score cp 20" gives
  // "5", while "info depth" would give an empty string. An absent key also gives an empty string.
  static std::string word_after(const std::string& line, const std::string& key) {
    size_t k = line.find(key);
    if (k == std::string::npos) return "";
    size_t s = k + key.size(), e = line.find(' ', s);
    return line.substr(s, e == std::string::npos ? std::string::npos : e - s);
  }

  std::string dir_;
  // Owned by the fixture from SetUp to TearDown. GoogleTest builds a new fixture for each test, so
  // no engine state passes from one test to another.
  Child* engine_ = nullptr;
  std::vector<std::string> handshake_;
};

TEST_F(Uci, HandshakeIsExact) {
  std::vector<std::string> expected = {
      "id name MirkolUCI Tollum",
      "id author Tollum",
      "option name Hash type spin default 5 min 1 max 1024",
      "option name NalimovPath type string default <empty>",
      "option name NalimovCache type spin default 2 min 1 max 32",
      "option name MultiPV type spin default 1 min 1 max 8",
      "option name Ponder type check default false",
      "option name OwnBook type check default true",
      "option name Clear Hash type button",
      "option name Position Learning type check default true",
      "option name LogFile type check default false",
      "option name Debug PV type check default false",
      "option name Use TableBases type check default true",
      "option name Use BitBases type check default true",
      "option name Init Hash before new Position type check default true",
      "option name SMP Processes type spin default 1 min 1 max 2",
      "uciok"};
  std::vector<std::string> got;
  // Info lines may appear among the handshake without failing the test; all other lines must match
  // in text and order.
  for (const std::string& l : handshake_)
    if (l.rfind("info", 0) != 0) got.push_back(l);
  EXPECT_EQ(got, expected);
}

TEST_F(Uci, EveryOptionInAnyCaseKeepsTheEngineAnswering) {
  const char* options[] = {"Hash value 8", "hash value 2000", "NALIMOVPATH value /nonexistent", "NalimovCache value 4",
                           "multipv value 3", "MultiPV value 99", "Ponder value true", "OwnBook value false",
                           "clear hash", "Position Learning value false", "LogFile value false",
                           "Debug PV value true", "Use TableBases value false", "use bitbases value false",
                           "Init Hash before new Position value false", "smp processes value 1", "Schummel value false"};
  // One process takes all the options in turn, so the settings pile up and the search after the
  // loop runs under their sum. The list mixes letter case, values out of range (Hash 2000 with a
  // maximum of 1024) and an unknown name.
  for (const char* o : options) {
    engine_->send(std::string("setoption name ") + o + "\nisready\n");
    EXPECT_TRUE(seen("readyok")) << o;
  }
  std::vector<std::string> out = search("position startpos\ngo depth 3\n");
  EXPECT_EQ(out.back().rfind("bestmove ", 0), 0u);
  EXPECT_FALSE(has_prefix(out, "info multipv 9")) << "MultiPV 99 is clamped to 8";
}

TEST_F(Uci, MateInOneIsFoundAndScored) {
  std::vector<std::string> out = search("position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\ngo depth 3\n");
  // Thirteen characters are "bestmove " (9) plus a four-character move. The rook mates on a8
  // because Black's own pawns on f7, g7 and h7 shut the king in.
  EXPECT_EQ(out.back().substr(0, 13), "bestmove a1a8");
  EXPECT_EQ(out.back().find("ponder"), std::string::npos) << "no reply after mate";
  bool mate_score = false;
  // The space after the 1 keeps "score mate 10" and the like from matching.
  for (const std::string& l : out) mate_score = mate_score || l.find("score mate 1 ") != std::string::npos;
  EXPECT_TRUE(mate_score);
}

TEST_F(Uci, DepthLimitGivesEveryDepthAndNoMore) {
  std::vector<std::string> out = search("position startpos moves e2e4 e7e5\ngo depth 5\n");
  int deepest = 0;
  std::vector<bool> depths(50);
  for (const std::string& l : out) {
    std::string d = word_after(l, "info depth ");
    if (!d.empty()) {
      deepest = std::max(deepest, std::atoi(d.c_str()));
      depths[std::atoi(d.c_str())] = true;
    }
  }
  EXPECT_EQ(deepest, 5);
  // The maximum alone would miss a gap: reports for depths 1, 2, 4 and 5 still give deepest 5, but
  // leave depths[3] false.
  for (int d = 1; d <= 5; d++) EXPECT_TRUE(depths[d]) << d;
}

// An interface that analyses one position again meets the table full of the first search: each
// search still reports its line to the depth and plays its first move.
TEST_F(Uci, RepeatedSearchOfOnePositionKeepsItsLine) {
  const std::string position =
      "position fen r1bqkb1r/1ppp1ppp/p1n2n2/4p3/B3P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 2 5 moves e1g1 f8c5 a4c6 d7c6 "
      "f3e5 f6e4\n";
  // No ucinewgame or Clear Hash is sent between the runs, so the second and third search start
  // with what the earlier ones stored.
  for (int run = 1; run <= 3; run++) {
    std::vector<std::string> out = search(position + "go depth 9\n");
    std::string last;
    for (const std::string& l : out)
      if (l.find(" pv ") != std::string::npos) last = l;
    ASSERT_FALSE(last.empty()) << "search " << run;
    EXPECT_EQ(word_after(last, "info depth "), "9") << "search " << run;
    std::istringstream pv(last.substr(last.find(" pv ") + 4));
    std::vector<std::string> moves;
    for (std::string m; pv >> m;) moves.push_back(m);
    EXPECT_GT(moves.size(), 4u) << "search " << run << ": " << last;
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(out.back().rfind("bestmove " + moves[0], 0), 0u) << "search " << run << ": " << out.back();
  }
}

TEST_F(Uci, NoLegalMoveGivesNullMove) {
  struct Case {
    const char* position;
    const char* go;
  } cases[] = {{"position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1 moves a1a8", "go depth 3"},   // mated
               {"position fen 7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", "go wtime 1000 btime 1000"},   // stalemate
               {"position startpos moves f2f3 e7e5 g2g4 d8h4", "go infinite"}};
  for (const Case& c : cases) {
    engine_->send(std::string(c.position) + "\n" + c.go + "\n");
    // An infinite search holds back its answer even without a legal move, so this case needs a
    // stop before bestmove can be read.
    if (std::string(c.go) == "go infinite") engine_->send("stop\n");
    std::vector<std::string> out = lines_until("bestmove");
    // The whole line is compared, so a ponder move after 0000 would fail too.
    EXPECT_EQ(out.back(), "bestmove 0000") << c.position;
  }
}

TEST_F(Uci, PromotionsAreLowerCaseBothWays) {
  std::vector<std::string> out = search("position fen k7/2P5/1K6/8/8/8/8/8 w - - 0 1\ngo depth 3\n");
  std::string best = out.back().substr(0, 14);
  // Queen and rook both give mate on c8, with the white king on b6 covering a7 and b7, so either
  // is accepted. The fourteen characters include the promotion letter.
  EXPECT_TRUE(best == "bestmove c7c8q" || best == "bestmove c7c8r") << out.back();
  for (const std::string& l : out) EXPECT_EQ(l.find("c7c8Q"), std::string::npos) << l;
  // An upper-case promotion letter in the move list is understood too: White has a queen.
  out = search("position fen 8/P6k/8/8/8/8/8/K7 w - - 0 1 moves a7a8Q h7g6\ngo depth 2\n");
  // Starts far below any passing score, so a search that reports no "score cp" at all fails the
  // check.
  int best_cp = -100000;
  for (const std::string& l : out)
    if (!word_after(l, "score cp ").empty()) best_cp = std::max(best_cp, std::atoi(word_after(l, "score cp ").c_str()));
  EXPECT_GT(best_cp, 500);
}

TEST_F(Uci, InfiniteWaitsForStopAndAnswersIsready) {
  // Bare kings: the search reaches its last depth at once and still waits for "stop".
  engine_->send("position fen 8/8/8/3k4/8/3K4/8/8 w - - 0 1\ngo infinite\nisready\n");
  std::vector<std::string> out = lines_until("readyok");
  EXPECT_FALSE(has_prefix(out, "bestmove"));
  // A second round trip gives a bestmove that was sent too early another chance to show up.
  engine_->send("isready\n");
  out = lines_until("readyok");
  EXPECT_FALSE(has_prefix(out, "bestmove"));
  out = search("stop\n");
  // White's king on d3 is the only piece that can move, so the answer must start from that square.
  EXPECT_EQ(out.back().find("bestmove d3"), 0u) << out.back();
  engine_->send("isready\n");
  out = lines_until("readyok");
  EXPECT_FALSE(has_prefix(out, "bestmove")) << "one answer per go";
  // A search still running answers isready at once and goes on.
  engine_->send("position startpos\ngo infinite\nisready\n");
  out = lines_until("readyok");
  EXPECT_FALSE(has_prefix(out, "bestmove"));
  out = search("stop\n");
  EXPECT_NE(out.back().find(" ponder "), std::string::npos) << "stop keeps the line: " << out.back();
  // The next go without a position line is no analysis any more.
  out = search("go depth 2\n");
  EXPECT_EQ(out.back().rfind("bestmove ", 0), 0u);
}

TEST_F(Uci, PonderWaitsForPonderhitThenStop) {
  engine_->send("position startpos moves e2e4\ngo ponder wtime 100000 btime 100000\nisready\n");
  std::vector<std::string> out = lines_until("readyok");
  EXPECT_FALSE(has_prefix(out, "bestmove")) << "isready does not end the ponder search";
  engine_->send("ponderhit\nisready\n");
  lines_until("readyok");
  // With 100 seconds on the clock after ponderhit, the stop is there to end the search early.
  out = search("stop\n");
  EXPECT_EQ(out.back().rfind("bestmove ", 0), 0u);
  // The ponder search that ends by itself waits as well.
  engine_->send("position fen 6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1\ngo ponder depth 2\nisready\n");
  out = lines_until("readyok");
  EXPECT_FALSE(has_prefix(out, "bestmove"));
  // Here ponderhit alone must release the answer that was held back, as no stop follows.
  out = search("ponderhit\n");
  EXPECT_EQ(out.back().substr(0, 13), "bestmove a1a8");
}

TEST_F(Uci, LongGamesAndFenWithMoves) {
  std::string moves;
  // Each round is four half-moves and returns to the start position, so the list also repeats that
  // position 75 times.
  for (int i = 0; i < 75; i++) moves += " g1f3 g8f6 f3g1 f6g8";  // 300 plies
  std::vector<std::string> out = search("position startpos moves" + moves + "\ngo depth 2\n");
  EXPECT_EQ(out.back().rfind("bestmove ", 0), 0u);
  out = search("position startpos moves" + moves + " e2e4\ngo depth 2\n");
  EXPECT_EQ(out.back().rfind("bestmove ", 0), 0u);
  // Black to move after the list: the answer is a black move.
  out = search("position fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1 moves e2e4 e8d7 e1d2\ngo depth 3\n");
  std::string m = out.back().substr(9, 4);
  // Black has only the king, which e8d7 put on d7, so each legal answer starts there. A list
  // applied one move short would give a white move.
  EXPECT_TRUE(m.rfind("d7", 0) == 0) << out.back();
}

TEST_F(Uci, BadLinesLeaveTheEngineAnswering) {
  const char* lines[] = {"nonsense",
                         "position",
                         "position fen",
                         "position fen 8/8/8/8 w - -",
                         "position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1",
                         "position startpos moves e2e5",
                         "position startpos moves e2e4 zz99 e7e5",
                         "position startpos moves",
                         "go depth",
                         "go nodes x",
                         "go movetime",
                         "setoption",
                         "setoption name",
                         "setoption name Hash",
                         "setoption name Hash value",
                         "setoption name Nothing value 3",
                         "debug",
                         "ucinewgame",
                         "stop",
                         "ponderhit",
                         "",
                         "   "};
  for (const char* l : lines) {
    std::string line = l;
    if (line.rfind("go", 0) == 0) {
      // A go line without its number still searches and answers.
      std::vector<std::string> out = search("position startpos\n" + line + "\nstop\n");
      EXPECT_EQ(out.back().rfind("bestmove ", 0), 0u) << l;
      // Both branches leave one isready pending, which the shared readyok check below consumes.
      engine_->send("isready\n");
    } else {
      engine_->send(line + "\nisready\n");
    }
    EXPECT_TRUE(seen("readyok")) << l;
  }
  // A valid position and search at the end show that none of the bad lines left the engine in a
  // state it cannot get out of.
  std::vector<std::string> out = search("position startpos moves e2e4\ngo depth 2\n");
  EXPECT_EQ(out.back().rfind("bestmove ", 0), 0u);
}

// Clocks beyond any int are clamped: the engine searches until "stop" and answers.
TEST_F(Uci, ClocksAtTheTopOfIntAreClamped) {
  // The wtime value does not fit 64 bits either, and the others equal the largest 32-bit int, so
  // adding clock and increment in int would overflow.
  std::vector<std::string> out = search(
      "position startpos\ngo wtime 99999999999999999999 btime 2147483647 winc 2147483647 binc 2147483647 "
      "movestogo 2147483647\nisready\nstop\n");
  // The output ends at bestmove, so finding readyok in it proves that isready was answered before
  // the search was.
  EXPECT_TRUE(has_prefix(out, "readyok"));
  EXPECT_EQ(out.back().rfind("bestmove ", 0), 0u);
}

TEST_F(Uci, SearchmovesAndNodesLimitTheSearch) {
  std::vector<std::string> out = search("position startpos\ngo depth 4 searchmoves a2a3 h2h4 zz11\n");
  // The unreadable zz11 must not cancel the restriction to the two valid moves.
  std::string best = out.back().substr(0, 13);
  EXPECT_TRUE(best == "bestmove a2a3" || best == "bestmove h2h4") << out.back();
  out = search("position startpos moves e2e4\ngo nodes 5000\n");
  long most = 0;
  for (const std::string& l : out)
    if (!word_after(l, " nodes ").empty()) most = std::max(most, std::atol(word_after(l, " nodes ").c_str()));
  // Guards the upper bound below, which would also hold if no line reported nodes.
  EXPECT_GT(most, 0);
  EXPECT_LE(most, 10000) << "about the node limit";
}

// A clock so low that the budget rounds to nothing still gets a searched move, not the first
// root move of the static order (Nxd5 here, a knight for a pawn).
TEST_F(Uci, LowClockStillSearchesTheFirstIteration) {
  std::vector<std::string> out = search(
      "position fen r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP2BPPP/R2QKB1R w KQ - 0 9\ngo wtime 300 btime 300\n");
  // The trailing space tells depth 1 from depth 10 and above.
  EXPECT_TRUE(has_prefix(out, "info depth 1 ")) << "no iteration finished";
  EXPECT_EQ(out.back().rfind("bestmove c3d5", 0), std::string::npos) << out.back();
}

TEST_F(Uci, NodeAndTimeLimitsEndTheSearch) {
  // No stop is sent, so each limit must end its search unaided or the read times out.
  for (const char* go : {"go nodes 3000", "go movetime 200", "go mate 2", "go wtime 300 btime 300"}) {
    std::vector<std::string> out = search(std::string("position startpos moves d2d4\n") + go + "\n");
    EXPECT_EQ(out.back().rfind("bestmove ", 0), 0u) << go;
  }
}

}  // namespace
