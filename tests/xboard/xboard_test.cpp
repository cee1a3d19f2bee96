// The engine program in xboard mode over pipes: move lines, illegal moves, the edit mode,
// the level lines in the log, a line that arrives during a search, and whole games.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <sstream>

#include "base/move_text.h"
#include "board/game_moves.h"
#include "notation/notation_san.h"
#include "xboard_referee.h"
#include "xboard_session.h"

namespace {

const std::string start_fen = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

bool has_line(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines)
    if (l == text) return true;
  return false;
}

// The clocks an interface sends before each move: a few seconds for the engine.
const char* const fast_clocks = "time 1000\notim 1000\n";

TEST(Xboard, EchoesMovesAnswersLegallyAndRefusesIllegalMoves) {
  TempDir dir;
  XboardSession s(dir.path.string());
  Referee ref;
  ref.start(start_fen);
  s.send(std::string("xboard\nnew\nlevel 0 0:20 0\ne2e5\n") + fast_clocks + "e2e4\n");
  ASSERT_TRUE(ref.play("e2e4"));
  EngineLine reply = s.next();
  ASSERT_EQ(reply.kind, EngineLine::MOVE);
  EXPECT_TRUE(ref.play(reply.text)) << reply.text;
  const auto& seen = s.seen();
  EXPECT_EQ(seen.front(), "Chess");
  EXPECT_TRUE(has_line(seen, "Illegal move (e2e5)"));
  EXPECT_TRUE(has_line(seen, "1. e2e4"));
  // The second move: the clock is known now, and the engine thinks aloud.
  std::string second = ref.legal_moves().front();
  ASSERT_TRUE(ref.play(second));
  s.send(std::string(fast_clocks) + second + "\n");
  reply = s.next();
  ASSERT_EQ(reply.kind, EngineLine::MOVE);
  EXPECT_TRUE(ref.play(reply.text)) << reply.text;
  EXPECT_TRUE(has_line(seen, "2. " + second));
  // Thinking lines: depth with a point, then centipawns, seconds and nodes, tab-separated, then SAN.
  std::regex thinking(R"(^ \d+\.\t-?\d+\t\d+\t\d+\t[NBRQK]?[a-h]?[1-8]?x?[a-h][1-8].*$)");
  bool thought = false;
  for (const std::string& l : seen) thought = thought || std::regex_match(l, thinking);
  EXPECT_TRUE(thought);
  s.send("quit\n");
  EXPECT_EQ(s.finish().exit_code, 0);
}

struct EditCase {
  const char* name;
  const char* words;      // sent between "edit" and "."
  const char* fen;        // the position the engine must play from; empty when refused
  std::vector<std::string> errors;
};
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

class XboardEdit : public ::testing::TestWithParam<EditCase> {};

TEST_P(XboardEdit, SetsUpThePositionThatGoPlaysFrom) {
  const EditCase& c = GetParam();
  TempDir dir;
  XboardSession s(dir.path.string());
  s.send(std::string("xboard\nnew\nlevel 0 0:20 0\nforce\nedit\n") + c.words + ".\n" + fast_clocks + "go\n");
  EngineLine reply = s.next();
  ASSERT_EQ(reply.kind, EngineLine::MOVE);
  Referee ref;
  ref.start(c.fen[0] ? c.fen : start_fen);
  EXPECT_TRUE(ref.play(reply.text)) << reply.text;
  for (const std::string& e : c.errors) EXPECT_TRUE(has_line(s.seen(), e)) << e;
  s.send("quit\n");
  EXPECT_EQ(s.finish().exit_code, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, XboardEdit,
    ::testing::Values(
        // Castling rights come from the king and rook on their squares.
        EditCase{"KingRookAndPawns", "#\nKe1\nRh1\nPe2\nc\nKe8\nPa7\n", "4k3/p7/8/8/8/8/4P3/4K2R w K - 0 1", {}},
        // Bad words are reported and skipped; a second king replaces the first.
        EditCase{"BadWords", "#\nKd1\nZz9\nQi4\nPa8\nKe1\nQd1\nxd1\nQd2\nc\nKe8\n",
                 "4k3/8/8/8/8/8/3Q4/4K3 w - - 0 1",
                 {"Error in  ics-edit: <Zz9>", "Error in  ics-edit: <Qi4>", "Error in  ics-edit: <Pa8>"}},
        // Without a Black king the position is refused; the old one stays.
        EditCase{"NoBlackKing", "#\nKe1\n", "", {"Error  in ics edit"}}),
    [](const ::testing::TestParamInfo<EditCase>& p) { return std::string(p.param.name); });

// The coordinates of the legal move whose SAN (with its check mark) is san, "" when none.
std::string move_of_san(Referee& ref, const std::string& san) {
  ref.legal_moves();  // builds the legal list of the referee's position
  for (int i = 1; i < zugliste_len; i++) {
    if (zugliste[i] & MV_BAD) continue;
    char text[SAN_TEXT_SIZE + 2], coords[6];
    intern_to_san(zugliste[i], text);
    if (san != text) continue;
    coord_text(zugliste[i], coords);
    return coords;
  }
  return "";
}

// Every move of a thinking line is SAN from its own position: castling as "O-O", two men that
// can reach the same square told apart, checks marked.
TEST(Xboard, ThinkingLinesAreSanFromEachMovesOwnPosition) {
  TempDir dir;
  XboardSession s(dir.path.string(), {"-b", "aus"});  // the position is in the book: search it
  s.send("xboard\nnew\nlevel 0 1 0\nforce\ne2e4\ne7e5\ng1f3\nb8c6\nf1c4\ng8f6\nd2d3\nf8c5\n"
         "time 400\notim 400\ngo\n");
  ASSERT_EQ(s.next().kind, EngineLine::MOVE);
  int lines = 0;
  bool castles = false;
  for (const std::string& l : s.seen()) {
    std::vector<std::string> f;
    std::stringstream in(l);
    for (std::string x; std::getline(in, x, '\t');) f.push_back(x);
    if (f.size() != 5 || l[0] != ' ') continue;
    lines++;
    Referee ref;
    ref.start("r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R w KQkq - 1 5");
    std::stringstream moves(f[4]);
    bool first = true;
    for (std::string san; moves >> san; first = false) {
      if (first && san.back() == '!') san.pop_back();
      castles = castles || san.rfind("O-O", 0) == 0;
      std::string coords = move_of_san(ref, san);
      ASSERT_FALSE(coords.empty()) << san << " in: " << l;
      ASSERT_TRUE(ref.play(coords));
    }
  }
  EXPECT_GT(lines, 3);
  EXPECT_TRUE(castles) << "no line castles: the position should make some";
  s.send("quit\n");
  EXPECT_EQ(s.finish().exit_code, 0);
}

// Moves come in coordinates or in SAN; both are echoed in coordinates.
TEST(Xboard, TakesSanMovesToo) {
  TempDir dir;
  XboardSession s(dir.path.string());
  s.send("xboard\nnew\nforce\nNf3\nd7d5\ng3\nBf5\nquit\n");
  RunResult r = s.finish();
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("\n1. g1f3\n1. d7d5\n2. g2g3\n2. c8f5\n"), std::string::npos) << r.out;
}

// "remove" takes back two plies, "undo" one; at the start nothing is left to take back.
TEST(Xboard, RemoveAndUndoTakeMovesBack) {
  TempDir dir;
  XboardSession s(dir.path.string());
  s.send("xboard\nnew\nforce\nundo\ne2e4\ne7e5\nremove\nd2d4\nundo\nc2c4\ne7e5\nquit\n");
  RunResult r = s.finish();
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("\n1. e2e4\n1. e7e5\n1. d2d4\n1. c2c4\n1. e7e5\n"), std::string::npos) << r.out;
}

// Without "#" the old castling rights stay only where king and rook still stand: the short
// castling has lost its rook, the long one has it.
TEST(Xboard, EditKeepsOnlyCastlingRightsThatStillHold) {
  TempDir dir;
  XboardSession s(dir.path.string());
  s.send("xboard\nnew\nforce\nedit\nKe1\nRa1\nc\nKe8\nRh8\n.\ne1g1\ne1c1\nquit\n");
  RunResult r = s.finish();
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("Illegal move (e1g1)\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("1. e1c1\n"), std::string::npos) << r.out;
}

// The level lines go into the main log with the budgets they give.
TEST(Xboard, LevelLinesGiveTheirBudgets) {
  TempDir dir;
  dir.write("mirkol.rc", "logfile=true\n");
  XboardSession s(dir.path.string());
  s.send("xboard\nnew\nlevel 40 5 0\nlevel 0 2:30 5\nquit\n");
  RunResult r = s.finish();
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("Level 0 ist 5 Minuten fuer 40 Zuege, Incr. 0\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Level 0 ist 2 Minuten fuer 0 Zuege, Incr. 5\n"), std::string::npos) << r.out;
  std::string log = dir.read("mirkol2.out");  // "new" began the second game
  size_t a = log.find("Zeitlimit := 7 Sek./Zug, max_time= 280, cnt_moves= 40, total_time= 0\n");
  size_t b = log.find("ALLZeitlimit:= 2 Sek./Zug, max_time= 150, cnt_moves= 40, total_time= 0\n");
  EXPECT_NE(a, std::string::npos) << log;
  EXPECT_NE(b, std::string::npos) << log;
  EXPECT_LT(a, b);
}

// "hc" at the console rebuilds the hash tables with 1000 KB per MB; sizes out of range are
// asked again.
TEST(Xboard, HcRebuildsTheHashTables) {
  TempDir dir;
  dir.write("mirkol.rc", "logfile=true\n");
  RunResult r = run_program(program_path("MirkolUCI"), {"-b", "aus"}, "console\nhc\n0\n999999\n64\nquit\nn\n",
                            dir.path.string(), 20000);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  std::string log = dir.read("mirkol1.out");
  size_t freed = log.find("free_hashtabs: unmapped view of file");
  EXPECT_NE(freed, std::string::npos) << log;
  EXPECT_NE(log.find("HashConfig: kb_avail= 64000KB", freed), std::string::npos) << log;
  EXPECT_EQ(log.find("kb_avail= 0KB"), std::string::npos) << log;
}

// A command that arrives while the engine thinks ends the search and runs next: after
// "force" the engine makes no move, and the move that follows is White's.
TEST(Xboard, ALineDuringTheSearchIsRunNext) {
  TempDir dir;
  XboardSession s(dir.path.string(), {"-b", "aus"});  // a search from the start, not a book move
  s.send("xboard\nnew\nlevel 0 5 0\ntime 30000\notim 30000\ngo\nforce\ne2e4\nquit\n");
  RunResult r = s.finish(60000);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_NE(r.out.find("\n1. e2e4\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find(" ... "), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Illegal move"), std::string::npos) << r.out;
}

// A result line must be the one the position calls for.
void check_result(const Referee& ref, const std::string& result) {
  std::string st = ref.state();
  if (st == "mate") {
    EXPECT_EQ(result, ref.side_to_move() == 0 ? "Black mates" : "White mates");
  } else {
    EXPECT_EQ(result, "Draw");
    EXPECT_TRUE(ref.draw_claim_ok()) << "draw claimed after " << ref.plies() << " plies";
  }
}

// A whole game against random legal moves ends with the result the position calls for.
TEST(Xboard, GameAgainstRandomMovesEndsWithTheCorrectResult) {
  TempDir dir;
  XboardSession s(dir.path.string());
  s.send("xboard\nnew\nlevel 0 0:20 0\n");
  Referee ref;
  ref.start(start_fen);
  std::mt19937 rng(20261219);
  std::string result;
  while (result.empty() && ref.plies() < 600) {
    std::vector<std::string> moves = ref.legal_moves();
    ASSERT_FALSE(moves.empty());
    std::string m = moves[rng() % moves.size()];
    ASSERT_TRUE(ref.play(m));
    s.send(std::string(fast_clocks) + m + "\n");
    EngineLine reply = s.next();
    ASSERT_NE(reply.kind, EngineLine::END) << "no answer after " << m;
    if (reply.kind == EngineLine::MOVE) {
      ASSERT_TRUE(ref.play(reply.text)) << "illegal engine move " << reply.text;
      if (ref.state().empty() && !ref.draw_claim_ok()) continue;
      // Where a draw may be claimed, "." tells whether a result line came first.
      if (ref.state().empty()) s.send(".\n");
      reply = s.next();
      if (reply.kind == EngineLine::STAT) continue;
    }
    ASSERT_EQ(reply.kind, EngineLine::RESULT);
    result = reply.text;
    check_result(ref, result);
  }
  EXPECT_FALSE(result.empty()) << "no result after " << ref.plies() << " plies";
  s.send("quit\n");
  EXPECT_EQ(s.finish().exit_code, 0);
}

}  // namespace
