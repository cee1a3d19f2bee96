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

  // MirkolUCI switches the book on with bzh and answers from it at once.
  Child c(engine, {}, dir_.path.string());
  c.send("uci\nisready\nbzh\nfbk\nposition startpos\ngo wtime 60000 btime 60000\n");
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

// Two programs share a directory for their move files, each in a directory of its own. The
// first one answered 'j' and is White in game 1; the second ponders on the other's time.
TEST_F(BookToolsTest, TwoProgramsPlayAMatchByFile) {
  std::filesystem::path a = dir_.path / "a", b = dir_.path / "b", moves = dir_.path / "m";
  for (const auto& d : {a, b, moves}) std::filesystem::create_directory(d);
  for (const auto& d : {a, b}) {
    std::FILE* f = std::fopen((d / "start.gam").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs(START_GAM, f);
    std::fclose(f);
  }
  // msmirkol reads no rc file: it always writes its main log, which the check below reads.
  auto setup = [&](const char* first, const char* extra) {
    return std::string("load\nstart.gam\nA\n") + extra + "autofile\n2\n" + moves.string() + "\n" + first + "\nmatch\n";
  };
  Child white(msmirkol, {"-b", "aus"}, a.string());
  Child black(msmirkol, {"-b", "aus"}, b.string());
  white.send(setup("j", ""));
  black.send(setup("n", "pb\n"));
  RunResult rw, rb;
  std::thread tw([&] { rw = white.finish(WAIT_MS * 2); });
  std::thread tb([&] { rb = black.finish(WAIT_MS * 2); });
  tw.join();
  tb.join();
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

}  // namespace
