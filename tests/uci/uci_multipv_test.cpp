// Several principal variations over UCI, the statistics block of the main log, and the line
// refresh from the table: the engine driven over pipes, its lines replayed on the core's board.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/move_text.h"
#include "board/board.h"
#include "board/make_move.h"
#include "engine_test_support.h"
#include "process_driver.h"
#include "program_output.h"

namespace {

constexpr int WAIT_MS = 60000;
constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
constexpr const char* TWO_MOVES = "k7/8/8/8/4P3/8/r7/7K w - - 0 1";  // Kg1 and e5

std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> w;
  for (std::string x; in >> x;) w.push_back(x);
  return w;
}

struct PvLine {
  int rank = 0;  // 0 without "multipv"
  int depth = 0;
  int score = 0;  // centipawns, or +-(100000 - moves) for a mate
  std::vector<std::string> pv;
};

// The principal-variation lines of the output.
std::vector<PvLine> pv_lines(const std::vector<std::string>& out) {
  std::vector<PvLine> lines;
  for (const std::string& l : out) {
    std::vector<std::string> w = words(l);
    if (w.empty() || w[0] != "info" || l.find(" pv ") == std::string::npos) continue;
    PvLine p;
    for (size_t i = 1; i < w.size(); i++) {
      if (w[i] == "multipv" && i + 1 < w.size()) p.rank = std::stoi(w[++i]);
      else if (w[i] == "depth" && i + 1 < w.size()) p.depth = std::stoi(w[++i]);
      else if (w[i] == "score" && i + 2 < w.size()) {
        int n = std::stoi(w[i + 2]);
        p.score = w[i + 1] == "cp" ? n : n > 0 ? 100000 - n : -100000 - n;
        i += 2;
      } else if (w[i] == "pv") {
        p.pv.assign(w.begin() + long(i) + 1, w.end());
        break;
      }
    }
    lines.push_back(p);
  }
  return lines;
}

// The moves are a legal line from the position.
void expect_legal(const std::string& fen, const std::vector<std::string>& pv) {
  setup_fen(fen);
  for (const std::string& mv : pv) ASSERT_TRUE(make_coords(mv)) << mv << " in line " << testing::PrintToString(pv);
}

// A UCI session in a scratch directory (with its rc file), past the handshake: the setup lines
// come before the first isready.
struct Session {
  TempDir dir;
  std::unique_ptr<Child> engine;
  explicit Session(const std::vector<std::string>& setup = {}, const std::string& rc = "") {
    if (!rc.empty()) dir.write("mirkol.rc", rc);
    engine = std::make_unique<Child>(program_path("MirkolUCI"), std::vector<std::string>{"-b", "aus"}, dir.path.string());
    send("uci");
    lines_until(*engine, "uciok", WAIT_MS);
    for (const std::string& l : setup) send(l);
    send("isready");
    lines_until(*engine, "readyok", WAIT_MS);
  }
  ~Session() {
    send("quit");
    engine->finish(WAIT_MS);
  }
  void send(const std::string& line) { engine->send(line + "\n"); }
  std::vector<std::string> go(const std::string& fen, int depth) {
    send("position fen " + fen);
    send("go depth " + std::to_string(depth));
    return lines_until(*engine, "bestmove", WAIT_MS);
  }
};

struct MultiPvCase {
  const char* name;
  const char* value;  // of the option MultiPV
  const char* fen;
  int depth;
  int ranks;  // shown at every depth
};
void PrintTo(const MultiPvCase& c, std::ostream* out) { *out << c.name; }

class MultiPv : public ::testing::TestWithParam<MultiPvCase> {
 protected:
  static void SetUpTestSuite() { engine_init(); }
};

// At the end of each depth every rank has its line of that depth: ranks in the order of their
// scores, lines that start with different moves and are legal, of more than one move from
// depth 2 on; the best move is the first rank's.
TEST_P(MultiPv, EveryRankAtEveryDepth) {
  const MultiPvCase& c = GetParam();
  Session s({std::string("setoption name MultiPV value ") + c.value});
  std::vector<std::string> out = s.go(c.fen, c.depth);
  std::vector<PvLine> lines = pv_lines(out);
  ASSERT_FALSE(lines.empty());
  // The last line of each rank at each depth.
  std::map<int, std::map<int, PvLine>> last;
  int top_rank = 0;
  for (const PvLine& l : lines) {
    ASSERT_EQ(l.rank > 0, c.ranks > 1) << "rank " << l.rank;
    last[l.depth][l.rank] = l;
    top_rank = std::max(top_rank, l.rank);
  }
  EXPECT_EQ(top_rank, c.ranks > 1 ? c.ranks : 0);
  for (int d = 1; d <= c.depth; d++) {
    ASSERT_TRUE(last.count(d)) << "depth " << d;
    const std::map<int, PvLine>& at = last[d];
    if (c.ranks < 2) continue;
    ASSERT_EQ(int(at.size()), c.ranks) << "depth " << d;
    for (int e = 1; e <= c.ranks; e++) {
      const PvLine& l = at.at(e);
      expect_legal(c.fen, l.pv);
      if (d >= 2) {
        EXPECT_GT(l.pv.size(), 1u) << "depth " << d << " rank " << e;
      }
      if (e > 1) {
        EXPECT_GE(at.at(e - 1).score, l.score) << "depth " << d << " rank " << e;
        for (int f = 1; f < e; f++) EXPECT_NE(at.at(f).pv[0], l.pv[0]) << "depth " << d;
      }
    }
  }
  if (c.ranks > 1) {
    EXPECT_EQ(words(out.back())[1], last[c.depth][1].pv[0]);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, MultiPv,
                         ::testing::Values(MultiPvCase{"ThreeRanks", "3", START, 8, 3},
                                           MultiPvCase{"TwoLegalMovesTwoRanks", "3", TWO_MOVES, 6, 2},
                                           MultiPvCase{"NinetyNineIsEight", "99", START, 4, 8},
                                           MultiPvCase{"ZeroIsOne", "0", START, 6, 1},
                                           MultiPvCase{"OneIsOne", "1", START, 6, 1}),
                         [](const ::testing::TestParamInfo<MultiPvCase>& p) { return std::string(p.param.name); });

// The principal-variation lines without "time" and "nps" (two readings of the clock).
std::vector<std::string> timeless(const std::vector<std::string>& out) {
  std::vector<std::string> lines;
  for (const std::string& l : out) {
    if (l.rfind("info", 0) != 0 || l.find(" pv ") == std::string::npos) continue;
    std::vector<std::string> w = words(l);
    std::string t;
    for (size_t i = 0; i < w.size(); i++) {
      if ((w[i] == "time" || w[i] == "nps") && i + 1 < w.size()) {
        i++;
        continue;
      }
      t += w[i] + " ";
    }
    lines.push_back(t);
  }
  return lines;
}

// MultiPV 1, and back to 1 after 3: the lines of an engine that never had the option.
TEST(MultiPvOne, LinesAreThoseWithoutTheOption) {
  std::vector<std::string> plain = timeless(Session().go(START, 7));
  std::vector<std::string> one = timeless(Session({"setoption name MultiPV value 1"}).go(START, 7));
  Session back({"setoption name MultiPV value 3"});
  back.go(TWO_MOVES, 3);
  back.send("setoption name MultiPV value 1");
  back.send("setoption name Clear Hash");
  std::vector<std::string> again = timeless(back.go(START, 7));
  EXPECT_EQ(one, plain);
  EXPECT_EQ(again, plain);
}

// The line refresh from the table at every new best move (switch rfpv, with switch s on since
// the handshake) changes no node count; the lines of the best move only get longer.
TEST(RefreshPv, ChangesNoNodeCount) {
  const char* fen = "r1bq1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R1BQ1RK1 w - - 0 8";
  Session plain;
  std::vector<std::string> a = plain.go(fen, 8);
  Session refreshed({"rfpv"});
  std::vector<std::string> b = refreshed.go(fen, 8);
  std::vector<PvLine> la = pv_lines(a), lb = pv_lines(b);
  ASSERT_EQ(la.size(), lb.size());
  size_t longer = 0;
  for (size_t i = 0; i < la.size(); i++) {
    EXPECT_EQ(la[i].score, lb[i].score) << i;
    ASSERT_GE(lb[i].pv.size(), la[i].pv.size()) << i;
    EXPECT_TRUE(std::equal(la[i].pv.begin(), la[i].pv.end(), lb[i].pv.begin())) << i;
    longer += lb[i].pv.size() > la[i].pv.size();
  }
  EXPECT_GT(longer, 0u);
  // The node lines: "info  nodes N nps ..." before bestmove.
  EXPECT_EQ(words(a[a.size() - 2])[2], words(b[b.size() - 2])[2]);
  EXPECT_EQ(a.back(), b.back());
}

// The statistics block at the end of each search in the main log: the pawn hash's line and the
// evaluation counts, counted for each search.
TEST(SearchStatistics, PawnHashAndEvaluationLinesGrowWithTheSearch) {
  Session s({}, "logfile=true\n");
  s.go(START, 3);
  s.go(START, 6);
  s.go("8/5pk1/6p1/p1r4p/P2R3P/6P1/5PK1/8 w - - 0 40", 3);
  std::string log = s.dir.read("ucimirk1.out");
  std::vector<long> tried, found;
  std::vector<std::vector<long>> evals;
  std::istringstream in(log);
  for (std::string line; std::getline(in, line);) {
    long t, f, size, percent;
    if (std::sscanf(line.c_str(), "PAWNHASH Hashsize %ld eval. tried= %ld, eval. found= %ld, %ld%%", &size, &t, &f,
                    &percent) == 4) {
      tried.push_back(t);
      found.push_back(f);
      EXPECT_EQ(percent, f / (t / 100)) << line;
    }
    long whole, part, normal, lazy, prun, elefin;
    if (std::sscanf(line.c_str(), "Evaluations(%ld.%ld/node): normal %ld lazy %ld prun %ld elefin %ld", &whole, &part,
                    &normal, &lazy, &prun, &elefin) == 6)
      evals.push_back({normal, lazy, prun, elefin});
  }
  ASSERT_EQ(tried.size(), 3u) << log;
  // A second fail high of the root's first move is logged with the window and the value.
  EXPECT_TRUE(std::regex_search(log, std::regex(R"(\* failhi {31}.{6}<.{6}X.{6} [a-h][1-8]-[a-h][1-8])"))) << log;
  ASSERT_EQ(evals.size(), 3u) << log;
  EXPECT_GT(tried[1], tried[0]);
  EXPECT_GT(found[1], found[0]);
  EXPECT_LT(tried[2], tried[1]);  // counted anew for each search
  for (const std::vector<long>& e : evals) EXPECT_GT(e[0] + e[1], 0);
  // Shares in hundredths of all evaluations: close to 100 in all for a search of that size.
  long sum = evals[1][0] + evals[1][1] + evals[1][2] + evals[1][3];
  EXPECT_GE(sum, 96);
  EXPECT_LE(sum, 101);
  expect_in_order(log, {"* Total", "HASH Hashsize", "PAWNHASH Hashsize", "HISTORY:", "Principal Variation",
                        "Evaluations("});
}

}  // namespace
