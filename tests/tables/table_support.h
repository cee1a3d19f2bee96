// Set-up shared by the tests of the bitbases, tablebases, learning file and dumps.
#pragma once

#include <cstdio>
#include <string>

#include "base/types.h"

// The three-men tables of Debian's gaviotatb package.
extern const std::string gtb_dir;
bool have_gtb();

// Takes over the main log for the life of the object.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::string text() const;
  // Times the text occurs in the log.
  int count(const std::string& text) const;

 private:
  FILE* saved_;
  FILE* file_;
};

// Engine tables, one search process, a hash table of hash_kb KB (0: none).
void tables_init(int hash_kb);
// Sets up board and search board from a FEN; the side not to move may be in check.
void setup_any(const std::string& fen);
// Registers the tables of dir and uses them: tb_men and tb_use.
void use_tables(const std::string& dir);
// Searches the search board to depth, from cleared tables unless clear is false; the best move
// in coordinates.
std::string search_to(int depth, bool clear = true);
