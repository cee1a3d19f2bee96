// The engine program with fixture books, driven over pipes: UCI plays the book, xboard lists
// it with "bk" and "bzh", and the console chooses a book with B and shows moves and keys.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/game_record.h"
#include "book_support.h"
#include "notation/fen_epd.h"
#include "program_output.h"

namespace {

namespace fs = std::filesystem;

constexpr int WAIT_MS = 20000;
const std::string engine = program_path("MirkolUCI");

bool has_prefix(const std::vector<std::string>& lines, const std::string& p) {
  for (const std::string& l : lines)
    if (l.rfind(p, 0) == 0) return true;
  return false;
}

class BookProgram : public BookTest {
 protected:
  // Starts a UCI session in the test's directory with these lines before the first isready.
  std::unique_ptr<Child> uci(const std::string& options = "") {
    auto c = std::make_unique<Child>(engine, std::vector<std::string>{}, dir_.path.string());
    c->send("uci\n" + options + "isready\n");
    lines_until(*c, "readyok", WAIT_MS);
    return c;
  }
  static std::vector<std::string> go(Child& c, const std::string& position) {
    c.send(position + "\ngo wtime 60000 btime 60000\n");
    return lines_until(c, "bestmove", WAIT_MS);
  }
  static void quit(Child& c) {
    c.send("quit\n");
    EXPECT_EQ(c.finish(WAIT_MS).signal, 0);
  }
};

TEST_F(BookProgram, UciPlaysTheBookAndKeepsACurrentImage) {
  dir_.write("opening.bok", "e2e4 e7e5 g1f3\n");
  auto c = uci();
  std::vector<std::string> first = go(*c, "position startpos");
  EXPECT_EQ(first.back(), "bestmove e2e4");
  EXPECT_FALSE(has_prefix(first, "info depth"));  // answered from the book, without a search
  EXPECT_EQ(go(*c, "position startpos moves e2e4").back(), "bestmove e7e5");
  quit(*c);
  ASSERT_TRUE(dir_.has("opening.bin"));
  auto written = fs::last_write_time(dir_.path / "opening.bin");
  auto again = uci();
  EXPECT_EQ(go(*again, "position startpos moves e2e4 e7e5").back(), "bestmove g1f3");
  quit(*again);
  EXPECT_EQ(fs::last_write_time(dir_.path / "opening.bin"), written);
}

TEST_F(BookProgram, UciOwnBookFalseLetsTheSearchAnswer) {
  dir_.write("opening.bok", "a2a3\n");
  auto c = uci("setoption name OwnBook value false\n");
  c->send("position startpos\ngo depth 3\n");
  std::vector<std::string> lines = lines_until(*c, "bestmove", WAIT_MS);
  EXPECT_TRUE(has_prefix(lines, "info depth"));
  quit(*c);
}

TEST_F(BookProgram, XboardListsTheBookAndTheHashBook) {
  dir_.write("opening.bok", "c2c4\nc2c4\n");
  write_hash_file(dir_, "hb.hbd", {after("e2e4", 5), after("d2d4", 0)});
  write_hash_file(dir_, "hb.hbl", {});
  // Switched on from a command file: at the interface the switch would ask for its file.
  dir_.write("cmds", "bk\nbzh\nhb\n");
  RunResult r = run_program(engine, {"ics", "cmds"}, "quit\n", dir_.path.string(), WAIT_MS);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  size_t bk = r.out.find(" c2-c4   2\n\n");
  size_t bzh = r.out.find(" e2-e4   5\n d2-d4   1\n");
  EXPECT_NE(bk, std::string::npos) << r.out;
  EXPECT_NE(bzh, std::string::npos) << r.out;
  EXPECT_LT(bk, bzh);
}

// The console: B reads a book whose name has no extension, bz lists its moves (in the log
// while the board display is off), bs names the opening, and the engine answers from the book.
TEST_F(BookProgram, ConsoleChoosesABookAndShowsItsKey) {
  play_game("e2e4 e7e5");
  char epd[FEN_TEXT_SIZE];
  pos_to_epd(game_boards[2], epd);
  dir_.write("eco.key", std::string(epd) + "\nC20 Offene Spiele\n");
  dir_.write("mybook", "e2e4 e7e5\n");
  dir_.write("mirkol.rc", "logfile=true\n");
  dir_.write("cmds", "\nB\nnirgends\nmybook\nbz\nbs\ne2e4\nquit\nn\n");
  RunResult r = run_program(engine, {"cmds"}, "", dir_.path.string(), 60000);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_NE(r.out.find("Datei nirgends nicht gefunden"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("C20 Offene Spiele"), std::string::npos) << r.out;
  EXPECT_TRUE(dir_.has("mybook.bin"));
  std::string log = dir_.read("mirkol1.out");
  EXPECT_NE(log.find("get_next_book: bzi= 1, Zug: e2-e4"), std::string::npos) << log;
  EXPECT_NE(log.find("still in book, zugnr= 2"), std::string::npos) << log;
}

// The book of "-b" gets its image by the same rule as B.
TEST_F(BookProgram, CommandLineBookWithoutExtension) {
  dir_.write("mybook", "d2d4\n");
  dir_.write("cmds", "quit\nn\n");
  RunResult r = run_program(engine, {"-b", "mybook", "cmds"}, "", dir_.path.string(), 60000);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_TRUE(dir_.has("mybook.bin"));
  EXPECT_FALSE(dir_.has(".bin"));
}

// --- The book that the build writes into the program directory (skipped without it).

class ShippedBookProgram : public BookProgram {
 protected:
  void SetUp() override {
    BookProgram::SetUp();
    if (std::string missing = missing_shipped_book(); !missing.empty()) GTEST_SKIP() << missing;
  }
};

// With OwnBook on (its default) the first move comes from the book: the first move of a line.
TEST_F(ShippedBookProgram, UciPlaysABookMoveFromTheStart) {
  std::set<std::string> first_moves;
  std::ifstream book(program_path("opening.bok"));
  for (std::string line; std::getline(book, line);)
    if (!line.empty() && line[0] != ';') first_moves.insert(line.substr(0, 4));
  auto c = uci();
  std::vector<std::string> lines = go(*c, "position startpos");
  EXPECT_FALSE(has_prefix(lines, "info depth"));
  ASSERT_EQ(lines.back().rfind("bestmove ", 0), 0u);
  EXPECT_EQ(first_moves.count(lines.back().substr(9, 4)), 1u) << lines.back();
  quit(*c);
}

// xboard starts without an error dialog; after 1.e4 c5 "bk" names the opening from the key
// files and lists the book's replies by weight, the main line first.
TEST_F(ShippedBookProgram, XboardNamesTheOpeningAndListsTheBookAfterE4C5) {
  RunResult r = run_program(engine, {}, "xboard\nnew\nforce\ne2e4\nc7c5\nbk\nquit\n", dir_.path.string(), WAIT_MS);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  EXPECT_EQ(r.out.find("tellusererror"), std::string::npos) << r.out;
  size_t key = r.out.find("\n B20 Sicilian defence\n");
  ASSERT_NE(key, std::string::npos) << r.out;
  std::istringstream listing(r.out.substr(key));
  std::vector<std::pair<std::string, int>> moves;
  std::string move;
  int weight;
  for (std::string line; std::getline(listing, line);)
    if (std::istringstream(line) >> move >> weight) moves.emplace_back(move, weight);
  ASSERT_GE(moves.size(), 3u) << r.out;
  EXPECT_EQ(moves[0].first, "g1-f3");
  for (size_t i = 1; i < moves.size(); i++) EXPECT_LE(moves[i].second, moves[i - 1].second);
}

// The console names the opening (switch bs) from the key files after 1.e4 c5.
TEST_F(ShippedBookProgram, ConsoleNamesTheOpeningAfterE4C5) {
  RunResult r = run_program(engine, {}, "\nA\nbs\ne2e4\nc7c5\nquit\nn\n", dir_.path.string(), WAIT_MS);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  expect_in_order(r.out, {"B00 King's pawn opening\n", "B20 Sicilian defence\n"});
  EXPECT_EQ(r.out.find("kein Eroeffnungsbuch"), std::string::npos) << r.out;
}

// With the book found nothing waits at the start: a command file's first line is its own.
TEST_F(ShippedBookProgram, ACommandFileKeepsItsFirstLine) {
  dir_.write("p.epd", "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - bm Rd8#;\n");
  dir_.write("t.cmd", "summary\nmax_it\n3\nE\nj\np.epd 1\nn\nG\nquit\nn\n");
  RunResult r = run_program(engine, {"t.cmd"}, "", dir_.path.string(), WAIT_MS);
  EXPECT_EQ(r.exit_code, 0) << r.out;
  ASSERT_TRUE(dir_.has("t.sum")) << r.out;
  EXPECT_NE(dir_.read("t.sum").find("1 Punkte von 1  100% "), std::string::npos) << dir_.read("t.sum");
}

}  // namespace
