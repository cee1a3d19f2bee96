// msmirkol driven over pipes: the three foreign books built in one session, the book read back
// by MirkolUCI under UCI, and two msmirkol processes playing a match through their move files.
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "book_tools_support.h"
#include "game_support.h"

namespace {

constexpr int WAIT_MS = 60000;
const std::string msmirkol = program_path("msmirkol");
const std::string engine = program_path("MirkolUCI");

const std::vector<BookNode> TREE = {
    {"g1f3", 100, {{"g8f6", 10, {{"b1c3", 1, {}}}}, {"d7d5", -1, {}}}},
    {"b1c3", 10, {{"g8f6", 100, {}}, {"e7e5", 1, {}}}},
    {"e2e4", -1, {{"c7c5", 1, {}}}},
};

// The game file's movetext, without the tags and the date.
std::string movetext(const std::string& pgn) {
  size_t at = pgn.find("\n\n");
  return at == std::string::npos ? "" : pgn.substr(at + 2);
}

std::string tag(const std::string& pgn, const std::string& name) {
  std::smatch m;
  if (std::regex_search(pgn, m, std::regex("\\[" + name + " \"([^\"]*)\"\\]"))) return m[1];
  return "";
}

TEST_F(BookToolsTest, ThreeForeignBooksInOneSessionAndTheBookInMirkolUci) {
  dir_.write("tree.fbk", foreign_book(Foreign::FBK, TREE));
  dir_.write("tree.bok", foreign_book(Foreign::GENIUS, TREE));
  dir_.write("tree.obk", foreign_book(Foreign::CHESSMASTER, TREE));
  std::string input;  // the opening book is off: only the hash books count
  for (const char* b : {"fbk", "bok", "obk"}) input += std::string("pgn2hash\ntree.") + b + "\n" + b + "\n100\n";
  RunResult r = run_program(msmirkol, {"-b", "aus"}, input + "quit\nn\n", dir_.path.string(), WAIT_MS);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  ASSERT_TRUE(dir_.has("fbk.hbl")) << r.out;
  EXPECT_EQ(dir_.read("fbk.hbd").size(), 4u * 12);  // g1f3, b1c3, e2e4 and g1f3 g8f6 b1c3
  for (const char* b : {"bok", "obk"}) {
    EXPECT_EQ(dir_.read(std::string(b) + ".hbl"), dir_.read("fbk.hbl")) << b;
    EXPECT_EQ(dir_.read(std::string(b) + ".hbd"), dir_.read("fbk.hbd")) << b;
  }
  EXPECT_EQ(value("fbk", "b1c3 e7e5"), 1);
  EXPECT_EQ(value("fbk", "e2e4"), -1);

  // MirkolUCI switches the book on with bzh and answers from it at once. The switch comes from
  // a command file: at the interface it would ask for its file.
  dir_.write("cmds", "bzh\nfbk\n");
  Child c(engine, {"uci", "cmds"}, dir_.path.string());
  c.send("isready\nposition startpos\ngo wtime 60000 btime 60000\n");
  std::string line, best;
  bool searched = false;
  while (c.read_line(line, WAIT_MS)) {
    if (line.rfind("info depth", 0) == 0) searched = true;
    if (line.rfind("bestmove", 0) == 0) {
      best = line;
      break;
    }
  }
  EXPECT_FALSE(searched);
  EXPECT_TRUE(best == "bestmove g1f3" || best == "bestmove b1c3") << best;
  c.send("quit\n");
  EXPECT_EQ(c.finish(WAIT_MS).exit_code, 0);
}

// The commands of the edition are not MirkolUCI's.
TEST_F(BookToolsTest, MirkolUciHasNoBookBuilder) {
  dir_.write("tree.fbk", foreign_book(Foreign::FBK, TREE));
  RunResult r = run_program(engine, {}, "\npgn2hash\ntree.fbk\nhb\n100\nquit\nn\n", dir_.path.string(), WAIT_MS);
  EXPECT_FALSE(dir_.has("hb.hbl"));
}

// The start of both programs' games: the level (2 minutes a move) and a node limit of 2000
// per move, loaded as a game file.
const char START_GAM[] =
    "MSMIRKOL Version 3.61\nGegner\n12 2000\n"
    " 4 2 3 5 6 3 2 4 1 1 1 1 1 1 1 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"
    " 7 7 7 7 7 7 7 7 10 8 9 11 12 9 8 10\n0 0 -1 15 0 0 0 1 0 0 0 0\n0\n";

// Two programs share a directory for their move files, each in a directory of its own, and
// play a match of two games from start.gam; the first one answers 'j' and is White in game 1.
// extra: the lines each types before autofile.
struct Match {
  std::filesystem::path a, b, moves;
  RunResult white, black;
};
Match play_match(const TempDir& dir, const std::string& white_extra, const std::string& black_extra) {
  Match m{dir.path / "a", dir.path / "b", dir.path / "m", {}, {}};
  for (const auto& d : {m.a, m.b, m.moves}) std::filesystem::create_directory(d);
  for (const auto& d : {m.a, m.b}) {
    std::FILE* f = std::fopen((d / "start.gam").c_str(), "w");
    EXPECT_NE(f, nullptr);
    if (!f) return m;
    std::fputs(START_GAM, f);
    std::fclose(f);
  }
  auto setup = [&](const char* first, const std::string& extra) {
    return "load\nstart.gam\nA\n" + extra + "autofile\n2\n" + m.moves.string() + "\n" + first + "\nmatch\n";
  };
  Child white(msmirkol, {"-b", "aus"}, m.a.string());
  Child black(msmirkol, {"-b", "aus"}, m.b.string());
  white.send(setup("j", white_extra));
  black.send(setup("n", black_extra));
  std::thread tw([&] { m.white = white.finish(WAIT_MS * 2); });
  std::thread tb([&] { m.black = black.finish(WAIT_MS * 2); });
  tw.join();
  tb.join();
  return m;
}

// The second program ponders on the other's time.
TEST_F(BookToolsTest, TwoProgramsPlayAMatchByFile) {
  // msmirkol reads no rc file: it always writes its main log, which the check below reads.
  Match match = play_match(dir_, "", "pb\n");
  const std::filesystem::path &a = match.a, &b = match.b, &moves = match.moves;
  const RunResult &rw = match.white, &rb = match.black;
  EXPECT_EQ(rw.exit_code, 0) << rw.out;
  EXPECT_EQ(rb.exit_code, 0) << rb.out;
  EXPECT_EQ(rw.out.find("noch eine Partie"), std::string::npos);
  EXPECT_EQ(rb.out.find("noch eine Partie"), std::string::npos);
  std::string log = read_file((b / "mirkol1.out").string());
  EXPECT_NE(log.find("gi: search vorzeitig fertig"), std::string::npos);  // it pondered
  EXPECT_NE(log.find("autogetmove <"), std::string::npos);
  for (const char* game : {"match.001", "match.002"}) {
    ASSERT_TRUE(std::filesystem::exists(a / game)) << game;
    ASSERT_TRUE(std::filesystem::exists(b / game)) << game;
  }
  std::string a1 = read_file((a / "match.001").string()), b1 = read_file((b / "match.001").string());
  std::string a2 = read_file((a / "match.002").string()), b2 = read_file((b / "match.002").string());
  EXPECT_EQ(movetext(a1), movetext(b1));
  EXPECT_EQ(movetext(a2), movetext(b2));
  EXPECT_NE(movetext(a1), "");
  EXPECT_NE(movetext(a1), movetext(a2));
  // The first program's name stands on White's side in game 1 and on Black's in game 2.
  EXPECT_EQ(tag(a1, "White"), "MSMIRKOL 3.61");
  EXPECT_EQ(tag(b1, "Black"), "MSMIRKOL 3.61");
  EXPECT_EQ(tag(a2, "Black"), "MSMIRKOL 3.61");
  EXPECT_EQ(tag(b2, "White"), "MSMIRKOL 3.61");
  EXPECT_EQ(tag(a1, "Result"), tag(b1, "Result"));
  EXPECT_FALSE(std::filesystem::exists(moves / "weiss.zug.tmp"));
}

// A fixed second a move, which no level row holds, goes on in the match's second game: with
// one second of operator time a move, the clock of an all-moves level of 0 minutes (level row
// 0) would be overstepped at the first move. The moves themselves stay short by the node limit
// that start.gam sets.
TEST_F(BookToolsTest, AMatchKeepsItsFixedTimeInEveryGame) {
  Match match = play_match(dir_, "optim\n1\nabstim\n1\n", "optim\n1\nabstim\n1\n");
  EXPECT_EQ(match.white.exit_code, 0) << match.white.out;
  EXPECT_EQ(match.black.exit_code, 0) << match.black.out;
  for (const auto& d : {match.a, match.b}) {
    for (const char* game : {"match.001", "match.002"}) {
      ASSERT_TRUE(std::filesystem::exists(d / game)) << d << " " << game;
      std::string text = movetext(read_file((d / game).string()));
      EXPECT_TRUE(std::regex_search(text, std::regex(R"((^|\s)11\. )"))) << d << " " << game << ":\n" << text;
    }
    std::string log = read_file((d / "mirkol2.out").string());
    EXPECT_NE(log.find("autoplay: Partie 2, Abs.Zeitlimit := 1 Sek./Zug\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Zeitueberschreitung"), std::string::npos) << log;
  }
}

}  // namespace
