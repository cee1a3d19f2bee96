// The book that the build writes from pgn-extract's ECO openings: the tool on fixture files
// (lines that do not parse are named and left out, files are whole or absent), and the shipped
// book and key files in the program directory (skipped when the build found no eco.pgn).
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/game_record.h"
#include "base/move_text.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "book_support.h"
#include "books/book_text.h"
#include "notation/fen_epd.h"

namespace {

namespace fs = std::filesystem;

const std::string tool = program_path("make_eco_book");

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The book lines of a text book: its move lines without the comments.
std::vector<std::string> book_lines(const std::string& text) {
  std::vector<std::string> out;
  for (const std::string& l : split_lines(text))
    if (!l.empty() && l[0] != ';' && l[0] != '!') out.push_back(l);
  return out;
}

// Plays a line of coordinate moves from the start position, each one a legal move; the EPD
// of the end position, or "" with the first move that is not legal in *bad.
std::string play_line(const std::string& line, std::string* bad) {
  set_initial_position();
  std::istringstream in(line);
  for (std::string token; in >> token;) {
    gen_game_moves();
    MOVE found = 0;
    for (int i = 1; i < zugliste_len && !found; i++) {
      char text[6];
      coord_text(zugliste[i], text);
      if (!(zugliste[i] & MV_BAD) && token == text) found = zugliste[i];
    }
    if (!found) {
      *bad = token;
      set_initial_position();
      return "";
    }
    init_db();
    update_board(found);
  }
  char epd[FEN_TEXT_SIZE];
  pos_to_epd(board, epd);
  set_initial_position();
  return epd;
}

// A key file as EPD text -> key text; false when its lines do not come in pairs.
bool read_pairs(const std::string& text, std::vector<std::pair<std::string, std::string>>* pairs) {
  std::vector<std::string> l = split_lines(text);
  for (size_t i = 0; i + 1 < l.size(); i += 2) pairs->emplace_back(l[i], l[i + 1]);
  return l.size() % 2 == 0;
}

// Runs the tool; its standard output and error together.
RunResult run_tool(const TempDir& dir, const std::string& input, const std::string& out_dir) {
  return run_program("/bin/sh", {"-c", "exec \"$0\" \"$1\" \"$2\" 2>&1", tool, input, out_dir}, "", dir.path.string());
}

class EcoTool : public BookTest {};

// A comment before the first game, a good line, an illegal move, a line over two text lines,
// a game without moves, two lines that end in one position, and a last game cut short.
TEST_F(EcoTool, LinesThatParseMakeTheBookAndTheOthersAreNamed) {
  const std::vector<std::string> pgn = {
      "{ A comment before the games,",            // 1
      "  [with a bracket] over two lines }",      // 2
      "",                                         // 3
      "[ECO \"C20\"]",                            // 4
      "[Opening \"King's pawn game\"]",           // 5
      "",                                         // 6
      "1. e4 e5 *",                               // 7
      "",                                         // 8
      "[ECO \"X99\"]",                            // 9
      "[Opening \"Broken\"]",                     // 10
      "[Variation \"king walk\"]",                // 11
      "",                                         // 12
      "1. e4 e5 2. Ke3 *",                        // 13
      "[ECO \"B20\"]",                            // 14
      "[Opening \"Sicilian defence\"]",           // 15
      "1. e4",                                    // 16
      "c5 *",                                     // 17
      "[ECO \"A00\"]",                            // 18
      "[Opening \"Nothing\"]",                    // 19
      "*",                                        // 20
      "[ECO \"E10\"]",                            // 21
      "[Opening \"Queen's pawn\"]",               // 22
      "[Variation \"first name\"]",               // 23
      "1. d4 Nf6 2. c4 *",                        // 24
      "[ECO \"A15\"]",                            // 25
      "[Opening \"English\"]",                    // 26
      "[Variation \"same position\"]",            // 27
      "1. c4 Nf6 2. d4 *",                        // 28
      "[ECO \"C60\"]",                            // 29
      "[Opening \"Ruy Lopez (Spanish opening)\"]",  // 30
      "",                                         // 31
      "1. e4 e5 2. Nf3 Nc6 3. Bb"};               // 32, no line end
  std::string text;
  for (size_t i = 0; i < pgn.size(); i++) text += pgn[i] + (i + 1 < pgn.size() ? "\n" : "");
  dir_.write("in.pgn", text);
  RunResult r = run_tool(dir_, "in.pgn", "out");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  // The three games left out, each by its file line, code and name.
  EXPECT_NE(r.out.find("in.pgn:9: X99 Broken, king walk: illegaler Zug 2(3): Ke3"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("in.pgn:18: A00 Nothing: no moves"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("in.pgn:29: C60 Ruy Lopez (Spanish opening): illegaler Zug"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("4 lines of in.pgn (3 left out)"), std::string::npos) << r.out;

  ASSERT_TRUE(dir_.has("out/opening.bok")) << r.out;
  EXPECT_EQ(book_lines(dir_.read("out/opening.bok")),
            (std::vector<std::string>{"e2e4 e7e5", "e2e4 c7c5", "d2d4 g8f6 c2c4", "c2c4 g8f6 d2d4"}));
  // One pair for each end position, named by the first line that reaches it.
  std::string bad, open = play_line("e2e4 e7e5", &bad), sicilian = play_line("e2e4 c7c5", &bad),
                   indian = play_line("d2d4 g8f6 c2c4", &bad);
  std::vector<std::pair<std::string, std::string>> eco, names;
  ASSERT_TRUE(read_pairs(dir_.read("out/eco.key"), &eco));
  ASSERT_TRUE(read_pairs(dir_.read("out/lang.key"), &names));
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(eco, (Pairs{{open, "C20"}, {sicilian, "B20"}, {indian, "E10"}}));
  EXPECT_EQ(names, (Pairs{{open, "King's pawn game"}, {sicilian, "Sicilian defence"},
                          {indian, "Queen's pawn, first name"}}));
  for (const auto& e : fs::directory_iterator(dir_.path / "out"))
    EXPECT_EQ(e.path().extension(), e.path().filename() == "opening.bok" ? ".bok" : ".key") << e.path();
}

// Bytes that are no PGN (NUL bytes, a line longer than any the reader holds, control codes)
// around a game: the game still makes its line, and the tool ends normally.
TEST_F(EcoTool, GarbageAroundALineLeavesTheLine) {
  std::string text = std::string("\0\x01\xff junk\n", 10) + std::string(70000, 'x') + "\n";
  text += "[ECO \"C20\"]\n[Opening \"King's pawn game\"]\n\n1. e4 e5 *\n";
  text += std::string("[ECO \"\x7f\0\"]\n1. e4 {never closed\n", 30) + std::string(5000, '(') + "\n";
  dir_.write("in.pgn", text);
  RunResult r = run_tool(dir_, "in.pgn", "out");
  EXPECT_EQ(r.exit_code, 0) << r.out;
  ASSERT_TRUE(dir_.has("out/opening.bok")) << r.out;
  std::vector<std::string> lines = book_lines(dir_.read("out/opening.bok"));
  EXPECT_NE(std::find(lines.begin(), lines.end(), "e2e4 e7e5"), lines.end()) << dir_.read("out/opening.bok");
  EXPECT_NE(r.out.find("in.pgn:2: line too long"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("in.pgn:7:  : malformed tag line"), std::string::npos) << r.out;
  for (const std::string& l : lines) {
    std::string bad;
    EXPECT_FALSE(play_line(l, &bad).empty()) << l;
  }
}

// Without a single line that parses, or without the file, no book is written, and one written
// before is removed rather than left to disagree with the input.
TEST_F(EcoTool, NoLineOrNoFileWritesNoBook) {
  for (const char* input : {"bad.pgn", "missing.pgn"}) {
    dir_.write("bad.pgn", "[ECO \"A00\"]\n[Opening \"Wrong\"]\n\n1. e5 *\n");
    fs::create_directories(dir_.path / "out");
    for (const char* f : {"out/opening.bok", "out/eco.key", "out/lang.key"}) dir_.write(f, "old\n");
    RunResult r = run_tool(dir_, input, "out");
    EXPECT_EQ(r.exit_code, 0) << r.out;
    EXPECT_NE(r.out.find("no opening book written"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_empty(dir_.path / "out")) << input;
  }
}

// The book in the program directory: every move of every line legal, every line's end
// position in both key files with an ECO code and a name, and the engine's own reader takes
// it without a complaint.
class ShippedBook : public BookTest {
 protected:
  void SetUp() override {
    BookTest::SetUp();
    if (std::string missing = missing_shipped_book(); !missing.empty()) GTEST_SKIP() << missing;
  }
  static std::string shipped(const char* name) {
    std::ifstream in(program_path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(ShippedBook, EveryMoveIsLegalAndEveryLineEndIsNamed) {
  std::vector<std::pair<std::string, std::string>> eco, names;
  ASSERT_TRUE(read_pairs(shipped("eco.key"), &eco));
  ASSERT_TRUE(read_pairs(shipped("lang.key"), &names));
  ASSERT_EQ(eco.size(), names.size());
  std::set<std::string> keyed;
  for (size_t i = 0; i < eco.size(); i++) {
    EXPECT_EQ(eco[i].first, names[i].first);
    EXPECT_TRUE(eco[i].second.size() == 3 && eco[i].second[0] >= 'A' && eco[i].second[0] <= 'E') << eco[i].second;
    EXPECT_FALSE(names[i].second.empty());
    EXPECT_TRUE(keyed.insert(eco[i].first).second) << "twice: " << eco[i].first;
  }
  std::vector<std::string> lines = book_lines(shipped("opening.bok"));
  EXPECT_GT(lines.size(), 1000u);
  std::set<std::string> ends;
  for (const std::string& l : lines) {
    std::string bad, epd = play_line(l, &bad);
    ASSERT_FALSE(epd.empty()) << "no legal move " << bad << " in " << l;
    ends.insert(epd);
  }
  EXPECT_EQ(ends, keyed);
}

TEST_F(ShippedBook, TheEnginesReaderTakesItWithoutAComplaint) {
  std::string log = convert(shipped("opening.bok"));
  for (const char* complaint : {"ERROR", "ungueltiges", "unzulaessig", "was faul", "cnt >= 200"})
    EXPECT_EQ(log.find(complaint), std::string::npos) << complaint;
  EXPECT_EQ(book_inconsistencies, 0);
  Image img = image();
  ASSERT_TRUE(img.ok);
  EXPECT_GT(img.lite + img.dark, 2000);
  // The first moves of the lines weigh by how many lines go through them: 1.e4 above 1.b4.
  const ImageRecord* e4 = img.find(key_after("e2e4"));
  const ImageRecord* b4 = img.find(key_after("b2b4"));
  ASSERT_TRUE(e4 && b4);
  EXPECT_GT(e4->count, 100);
  EXPECT_GT(e4->count, 10 * b4->count);
}

}  // namespace
