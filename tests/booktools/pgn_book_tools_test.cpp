// bookpgn writes the games of PGN files as text-book lines that the book reader loads; testpgn
// names the faulty games.
#include <sstream>
#include <string>
#include <vector>

#include "book_tools_support.h"
#include "books/book_image.h"
#include "books/book_text.h"
#include "books/opening_book.h"
#include "pgn_book_tools.h"

namespace {

const std::vector<std::string> PROMOTING_GAME = {"e4", "d5",  "exd5", "c6",  "dxc6", "Nf6", "cxb7", "e6",
                                                 "Nf3", "Be7", "Bc4",  "O-O", "O-O",  "a6",  "bxa8=N"};
// The 14 plies before the promotion, with castling written as the king's move. The last ply is
// left out because the text book writes it as b7a8S, with the German letter for a knight, and the
// book reader would make it a queen.
const std::string PROMOTING_MOVES = "e2e4 d7d5 e4d5 c7c6 d5c6 g8f6 c6b7 e7e6 g1f3 f8e7 f1c4 e8g8 e1g1 a7a6";
// What follows "!K " in the book. The file is compared exactly, so the padding blanks count.
const std::string DESCRIPTION = "w            - b            1-0 2024 (1) s e";

// True when the position after the moves is in the loaded main book.
bool in_book(const std::string& moves) {
  BookKey k = key_after(moves);
  return find_book_record(main_book, k.side, k.lo, k.hi).count > 0;
}

std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

TEST_F(BookToolsTest, BookLineOfAGameWithCastlingAndAKnightPromotion) {
  dir_.write("g.pgn", pgn_game(PROMOTING_GAME, "1-0"));
  // The answers are the book name, the move limit (0 for none), then PGN files until a 0 ends the
  // list.
  answer("opening.bok\n0\ng.pgn\n0\n");
  bookpgn();
  // Each move is followed by a blank, the last one too.
  EXPECT_EQ(dir_.read("opening.bok"), "!\n! Partien aus g.pgn\n!\n!K " + DESCRIPTION + "\n" + PROMOTING_MOVES +
                                          " b7a8S \n");
  EXPECT_NE(log_text().find("Datei g.pgn ok\n"), std::string::npos);
  open_book("opening.bok");
  ASSERT_TRUE(book_loaded(main_book));
  EXPECT_EQ(book_inconsistencies, 0);
  std::vector<std::string> m = words(PROMOTING_MOVES);
  std::string line;
  // Looks up each prefix of the game in turn, "e2e4", then "e2e4 d7d5", so a position lost on the
  // way is noticed and not only the last one.
  for (const std::string& w : m) {
    line += (line.empty() ? "" : " ") + w;
    EXPECT_TRUE(in_book(line)) << line;
  }
}

// 300 plies make a line of 1500 characters: it goes on after the continuation token and reads
// back whole.
// A random game of 300 plies without promotions (the book reader takes every promotion as a
// queen's).
TestGame long_game() {
  // Tries seeds from 1 upwards, so every run finds the same game. A seed is rejected when mate or
  // stalemate cuts the game short or when a move has a fifth character, the promotion piece.
  for (unsigned seed = 1;; seed++) {
    TestGame g = random_game(300, seed);
    bool promotes = false;
    for (const std::string& m : g.coords) promotes = promotes || m.size() > 4;
    if (g.coords.size() == 300 && !promotes) return g;
  }
}

TEST_F(BookToolsTest, LongGameReadsBackWhole) {
  TestGame g = long_game();
  dir_.write("g.pgn", pgn_game(g.san, "*"));
  answer("opening.bok\n0\ng.pgn\n0\n");
  bookpgn();
  std::string text = dir_.read("opening.bok");
  std::istringstream in(text);
  int continued = 0;
  for (std::string l; std::getline(in, l);) {
    EXPECT_LE(l.size(), size_t(BOOK_LINE_CHARS)) << l;
    // A backslash at the end of a line is the continuation token.
    if (!l.empty() && l.back() == '\\') continued++;
  }
  EXPECT_GE(continued, 1);
  open_book("opening.bok");
  ASSERT_TRUE(book_loaded(main_book));
  EXPECT_EQ(book_inconsistencies, 0);
  // The last position is found only if the reader follows the continuation to its end.
  EXPECT_TRUE(in_book(g.moves(300)));
  EXPECT_TRUE(in_book(g.moves(150)));
}

TEST_F(BookToolsTest, MoveLimitAppendAndSetUpGames) {
  TestGame g = random_game(30, 5);
  // Game 2 starts from a set-up position and must be left out, while game 3 after it must still be
  // written.
  dir_.write("g.pgn", pgn_game(g.san, "*", 1) +
                          pgn_game({"Kf2"}, "*", 2, "[SetUp \"1\"]\n[FEN \"4k3/8/8/8/8/8/8/4K3 w - - 0 1\"]\n") +
                          pgn_game({"d4"}, "*", 3));
  dir_.write("book.bok", "e2e4\n");
  // The book exists, so a second answer is asked for: a appends. The limit of 5 moves means 10
  // plies.
  answer("book.bok\na\n5\ng.pgn\n0\n");
  bookpgn();
  std::string text = dir_.read("book.bok");
  // rfind from position 0 tests the beginning of the text: the old line stays in front of the
  // appended games.
  EXPECT_EQ(text.rfind("e2e4\n!\n! Partien aus g.pgn\n!\n!K ", 0), 0u) << text;
  std::string ten_moves = g.moves(10);
  // The line break before and the blank and line break after ensure that the line holds these ten
  // plies and no more.
  EXPECT_NE(text.find("\n" + ten_moves + " \n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nd2d4 \n"), std::string::npos) << text;
  EXPECT_EQ(text.find("e1f2"), std::string::npos) << text;
  EXPECT_NE(log_text().find("Partie 2 in g.pgn beginnt nicht mit der Grundstellung"), std::string::npos);
}

TEST_F(BookToolsTest, ExistingBookKeptWhenNotReplaced) {
  dir_.write("book.bok", "e2e4\n");
  // q leaves the existing file alone and ends the dialogue.
  answer("book.bok\nq\n");
  bookpgn();
  EXPECT_EQ(dir_.read("book.bok"), "e2e4\n");
  EXPECT_NE(shown().find("Datei gibt's schon|"), std::string::npos);
  dir_.write("g.pgn", pgn_game({"c4"}, "*"));
  // u replaces the book. The missing nirgends.pgn is only logged, and the next file is still read.
  answer("book.bok\nu\n0\nnirgends.pgn\ng.pgn\n0\n");
  bookpgn();
  EXPECT_EQ(dir_.read("book.bok").find("e2e4"), std::string::npos);
  EXPECT_NE(dir_.read("book.bok").find("\nc2c4 \n"), std::string::npos);
  EXPECT_NE(log_text().find("FEHLER: konnte Datei nirgends.pgn nicht oeffnen!\n"), std::string::npos);
}

TEST_F(BookToolsTest, TestpgnNamesTheFaultyGame) {
  // In game 2 the king cannot get from e8 to e5, so only that game is faulty.
  dir_.write("t.pgn", pgn_game({"e4", "e5"}, "1-0", 1) + pgn_game({"e4", "Ke5"}, "0-1", 2) +
                          pgn_game({"d4"}, "*", 3));
  dir_.write("ok.pgn", pgn_game({"e4"}, "*"));
  answer("t.pgn\nok.pgn\n0\n");
  testpgn();
  std::string log = log_text();
  size_t at = log.find("Fehler in t.pgn gefunden! Partie 2\n");
  ASSERT_NE(at, std::string::npos) << log;
  EXPECT_EQ(log.find("Partie 1\n"), std::string::npos);
  // One faulty game is enough to deny the whole file its ok line.
  EXPECT_EQ(log.find("Datei t.pgn ok\n"), std::string::npos);
  EXPECT_NE(log.find("Datei ok.pgn ok\n"), std::string::npos);
}

}  // namespace
