// The lines of a UCI search: every principal variation is a legal line from the root, checked
// move by move by an independent engine (Debian's stockfish), and nps agrees with nodes and time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "process_driver.h"

namespace {

constexpr int WAIT_MS = 60000;

struct PvCase {
  const char* name;
  const char* fen;
  const char* go;
};
void PrintTo(const PvCase& c, std::ostream* out) { *out << c.name; }

std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> w;
  for (std::string x; in >> x;) w.push_back(x);
  return w;
}

// The legal moves after the moves from the FEN, as the checker lists them.
std::set<std::string> legal_after(Child& checker, const std::string& fen, const std::vector<std::string>& moves,
                                  size_t count) {
  std::string line = "position fen " + fen;
  if (count) {
    line += " moves";
    for (size_t i = 0; i < count; i++) line += " " + moves[i];
  }
  checker.send(line + "\ngo perft 1\n");
  std::set<std::string> legal;
  while (checker.read_line(line, WAIT_MS)) {
    if (line.rfind("Nodes searched", 0) == 0) break;
    size_t colon = line.find(':');
    if (colon >= 4 && colon <= 5 && line.find(' ') == colon + 1) legal.insert(line.substr(0, colon));
  }
  return legal;
}

// The number after key in an info line, -1 without it.
long long field(const std::vector<std::string>& w, const std::string& key) {
  for (size_t i = 0; i + 1 < w.size(); i++)
    if (w[i] == key) return std::atoll(w[i + 1].c_str());
  return -1;
}

class PvLines : public ::testing::TestWithParam<PvCase> {};

TEST_P(PvLines, AreLegalFromTheRootAndNpsFitsNodesAndTime) {
  const PvCase& c = GetParam();
  TempDir dir;
  Child engine(program_path("MirkolUCI"), {}, dir.path.string());
  Child checker(STOCKFISH_PATH, {});
  checker.send("uci\n");
  std::string line;
  bool checker_ready = false;
  while (!checker_ready && checker.read_line(line, WAIT_MS)) checker_ready = line == "uciok";
  ASSERT_TRUE(checker_ready);
  engine.send(std::string("uci\nisready\nposition fen ") + c.fen + "\n" + c.go + "\n");
  std::set<std::string> seen;
  int pv_lines = 0, short_lines = 0;
  while (engine.read_line(line, WAIT_MS) && line.rfind("bestmove", 0) != 0) {
    if (line.rfind("info", 0) != 0) continue;
    std::vector<std::string> w = words(line);
    long long t = field(w, "time"), n = field(w, "nodes"), nps = field(w, "nps");
    // time and nps come from two readings of a centisecond clock.
    if (t >= 20 && n > 0) {
      EXPECT_GE(nps, n * 1000 / (t + 10)) << line;
      EXPECT_LE(nps, n * 1000 / t) << line;
      short_lines += t < 1000;
    }
    size_t pv = line.find(" pv ");
    if (pv == std::string::npos) continue;
    pv_lines++;
    if (!seen.insert(line.substr(pv)).second) continue;
    std::vector<std::string> moves = words(line.substr(pv + 4));
    for (size_t i = 0; i < moves.size(); i++) {
      std::set<std::string> legal = legal_after(checker, c.fen, moves, i);
      ASSERT_TRUE(legal.count(moves[i])) << "move " << i + 1 << " of: " << line;
    }
  }
  EXPECT_EQ(line.rfind("bestmove", 0), 0u);
  EXPECT_GT(pv_lines, 0);
  EXPECT_GT(short_lines, 0) << "no line under a second to check nps on";
  engine.send("quit\n");
  checker.send("quit\n");
  EXPECT_EQ(engine.finish(WAIT_MS).signal, 0);
  checker.finish(WAIT_MS);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, PvLines,
    ::testing::Values(
        // The middlegame of the report whose line at depth 7 ended in a null move.
        PvCase{"MiddlegameClock", "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP2BPPP/R2QKB1R w KQ - 0 9",
               "go wtime 9000 btime 9000 winc 100 binc 100"},
        PvCase{"MiddlegameDepth", "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N2N2/PP2BPPP/R2QKB1R w KQ - 0 9", "go depth 8"},
        // Castling both ways, en passant and promotions in the tree.
        PvCase{"KiwipeteMovetime", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
               "go movetime 1500"},
        PvCase{"PromotionsNodes", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
               "go nodes 400000"},
        // Checks and mate threats: the quiescence's checks and the threat extension.
        PvCase{"KingHuntDepth", "r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1B1R b kq - 0 1", "go depth 7"},
        // A rook ending: long lines, repetitions in the tree.
        PvCase{"RookEndingClock", "8/5pk1/6p1/p1r4p/P2R3P/6P1/5PK1/8 w - - 0 40",
               "go wtime 4000 btime 4000 winc 50 binc 50"}),
    [](const ::testing::TestParamInfo<PvCase>& p) { return std::string(p.param.name); });

}  // namespace
