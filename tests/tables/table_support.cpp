/*
 * Brings the engine's process-wide state into a known condition so that a test can probe or search
 * inside its own process. A test calls tables_init first, then registers tables and sets up a
 * position; search_to works on the board and settings these calls left. A setting such as tb_use
 * stays until something changes it.
 */
#include "table_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>

#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "board/board.h"
#include "board/search_data.h"
#include "engine_test_support.h"
#include "file_text.h"
#include "notation/fen.h"
#include "search/hash_table.h"
#include "search/learn_file.h"
#include "search/search_driver.h"
#include "search/search_limits.h"
#include "tables/tb_probe.h"
#include "tables/tbkit.h"

const std::string gtb_dir = "/usr/share/gaviotatb/gtb4";

bool have_gtb() { return std::filesystem::exists(gtb_dir + "/kqk.gtb.cp4"); }

LogCapture::LogCapture() : saved_(logfile), file_(std::tmpfile()) { logfile = file_; }

LogCapture::~LogCapture() {
  logfile = saved_;
  if (file_) std::fclose(file_);
}

std::string LogCapture::text() const { return file_text(file_); }

int LogCapture::count(const std::string& text) const {
  std::string all = this->text();
  int n = 0;
  // Goes on behind each match, so overlapping ones are not counted: "aa" occurs once in "aaa". The
  // text must not be empty, or the position would not advance.
  for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + text.size())) n++;
  return n;
}

void tables_init(int hash_kb) {
  engine_init();
  ParentPid = getpid();
  smp_index = 0;
  smp_processes = 1;
  // A hash table that is already on is kept, even when another nonzero size is asked for.
  if (hash_kb > 0 && !hash_on) HashConfig(hash_kb);
  if (hash_kb == 0 && hash_on) free_hashtabs();
}

void setup_any(const std::string& fen) {
  // The reader refuses a position whose side not to move is in check: read it for the other
  // side, then turn the move over.
  std::string other = fen;
  size_t sp = other.find(' ');
  ASSERT_NE(sp, std::string::npos);
  char stm = other[sp + 1];
  other[sp + 1] = stm == 'w' ? 'b' : 'w';
  char err[128];
  ASSERT_EQ(read_fen(fen.c_str(), &board, err, sizeof err) == 0 || read_fen(other.c_str(), &board, err, sizeof err) == 0,
            true)
      << err << ": " << fen;
  // The second reading leaves the wrong side to move, so the FEN's own side is put back.
  board.rbtm = stm == 'w' ? WHITE : BLACK;
  zugnr = 0;
  iteration = 0;
  init_db();
  mvi[-1] = 0;
}

void use_tables(const std::string& dir) {
  tb_men = tb_register(dir.c_str());
  tb_use = tb_men > 0;
}

std::string search_to(int depth, bool clear) {
  if (clear) clear_hash();
  init_history();
  time_control_on = 0;
  fixed_time = 0;
  node_limit = 0;
  kvarmode = 1;
  max_it = depth + 1;
  int i = search();
  max_it = MAX_PLY;
  // Holds two squares, a promotion letter and the end mark, as in c7c8q; it stays empty when
  // search gives no move index above 0.
  char t[6] = "";
  if (i > 0) coord_text(movelist[i], t);
  return t;
}
