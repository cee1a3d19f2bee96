/*
 * Gives each book test an engine with known settings in a directory of its own, and builds and
 * decodes book files byte by byte, apart from the engine's reader. A text goes through convert
 * into read_ascii_book, and parse_image turns image bytes into records to compare. The expected
 * keys come from keys_of, which replays moves on the engine's global board and leaves it at the
 * initial position, so a game set up by play_game must be played again afterwards. Messages and
 * move listings reach the running test through display hooks.
 */
#include "book_support.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "base/data_files.h"
#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/run_flags.h"
#include "board/board.h"
#include "board/draw_tests.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "books/book_image.h"
#include "books/book_keys.h"
#include "books/book_text.h"
#include "books/hash_book.h"
#include "books/opening_book.h"
#include "engine_test_support.h"
#include "search/search_driver.h"
#include "shared/game_state.h"
#include "shared/run_mode.h"

namespace {

// The hooks are plain functions without an object, so they find the running test here. Set before
// the hooks are installed and cleared after they are replaced.
BookTest* current;

void capture_message(const char* text) { current->messages_.push_back(text); }
void capture_listing(const MOVE* moves, int count) {
  // A null list is recorded as an empty listing, whatever count says.
  current->listings_.emplace_back(moves, moves + (moves ? count : 0));
}

// Index of the legal move with these coordinates in zugliste, or 0.
int legal_index(const std::string& coords) {
  // Starts at 1, which leaves 0 free to mean that no move fits.
  for (int i = 1; i < zugliste_len; i++) {
    // Room for five characters and the final zero, as in "b7a8q".
    char text[6];
    coord_text(zugliste[i], text);
    if (!(zugliste[i] & MV_BAD) && coords == text) return i;
  }
  return 0;
}

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

uint32_t get32(const std::string& b, size_t at) {
  uint32_t v = 0;
  // Lowest byte first in the file. The cast keeps a byte such as 0xff from being sign-extended
  // over the higher ones.
  for (int k = 3; k >= 0; k--) v = (v << 8) | static_cast<unsigned char>(b[at + size_t(k)]);
  return v;
}

void put(std::string& b, uint32_t v, int bytes) {
  for (int k = 0; k < bytes; k++) b.push_back(char((v >> (8 * k)) & 0xff));
}

}  // namespace

// Returns one key per move, each for the position after it. An illegal move fails the test and
// ends the list there, with the earlier keys kept.
std::vector<BookKey> keys_of(const std::string& moves) {
  std::vector<BookKey> keys;
  set_initial_position();
  for (const std::string& m : words(moves)) {
    gen_game_moves();
    int i = legal_index(m);
    EXPECT_NE(i, 0) << "no legal move " << m << " in " << moves;
    if (!i) break;
    // Taken before the move is made but describing the position after it, hence the flipped side.
    // update_board has to come later.
    keys.push_back({board.rbtm ^ 1, zugliste_keys[i][0], zugliste_keys[i][1]});
    init_db();
    update_board(zugliste[i]);
  }
  set_initial_position();
  return keys;
}

// Without any move there is no key, and the result is all zeros, not the key of the start
// position.
BookKey key_after(const std::string& moves) {
  std::vector<BookKey> k = keys_of(moves);
  return k.empty() ? BookKey{0, 0, 0} : k.back();
}

HashRecord after(const std::string& moves, int value) {
  BookKey k = key_after(moves);
  return {k.lo, k.hi, value};
}

// Writes records of 12 bytes (4 + 4 + 1 + 1 + 2), sorted by the high word and then the low word.
// The vector is a copy, so callers may pass any order. No records and no extra give an empty file.
void write_hash_file(const TempDir& dir, const std::string& name, std::vector<HashRecord> records, int extra) {
  std::sort(records.begin(), records.end(),
            [](const HashRecord& a, const HashRecord& b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; });
  std::string bytes;
  for (const HashRecord& r : records) {
    put(bytes, r.lo, 4);
    put(bytes, r.hi, 4);
    put(bytes, 0x7f, 1);
    put(bytes, 0xff, 1);
    put(bytes, uint32_t(r.value), 2);
  }
  // An extra that is no multiple of 12 leaves an incomplete record at the end.
  bytes.append(size_t(extra), 'x');
  dir.write(name, bytes);
}

// Names the first file that is absent; an empty string means that all three exist.
std::string missing_shipped_book() {
  for (const char* f : {"opening.bok", "eco.key", "lang.key"})
    if (!std::filesystem::exists(program_path(f))) return std::string("the build wrote no ") + f + " (no eco.pgn)";
  return "";
}

// The side must match as well as both key words. The pointer leads into records and lasts no
// longer than the image.
const ImageRecord* Image::find(const BookKey& k) const {
  for (const ImageRecord& r : records)
    if (r.side == k.side && r.lo == k.lo && r.hi == k.hi) return &r;
  return nullptr;
}

Image parse_image(const std::string& b) {
  Image img;
  img.size = b.size();
  // Too short for the header: ok stays unset, but size is already filled in.
  if (b.size() < 14) return img;
  img.ok = true;
  img.major = int16_t(get32(b, 0) & 0xffff);
  img.minor = int16_t(get32(b, 2) & 0xffff);
  img.min_mbtot = int16_t(get32(b, 4) & 0xffff);
  img.lite = int32_t(get32(b, 6));
  img.dark = int32_t(get32(b, 10));
  // Goes by the file length and not by lite + dark, so a test can compare the two. An incomplete
  // record at the end is ignored.
  for (size_t at = 14; at + 16 <= b.size(); at += 16)
    img.records.push_back({get32(b, at), get32(b, at + 4), get32(b, at + 8), static_cast<unsigned char>(b[at + 12]),
                           static_cast<unsigned char>(b[at + 13])});
  return img;
}

// Takes the header counts apart from the records, so a test can also build an image whose header
// does not fit its contents.
std::string image_bytes(int major, int minor, int least, int32_t lite, int32_t dark,
                        const std::vector<ImageRecord>& records) {
  std::string b;
  put(b, uint32_t(major), 2);
  put(b, uint32_t(minor), 2);
  put(b, uint32_t(least), 2);
  put(b, uint32_t(lite), 4);
  put(b, uint32_t(dark), 4);
  for (const ImageRecord& r : records) {
    put(b, r.lo, 4);
    put(b, r.hi, 4);
    put(b, r.lino, 4);
    put(b, uint32_t(r.count), 1);
    put(b, uint32_t(r.side), 1);
    put(b, 0, 2);
  }
  return b;
}

void BookTest::SetUp() {
  engine_init();
  program_dir[0] = 0;  // no fallback to the build's directory: only the test's own files
  old_dir_ = std::filesystem::current_path().string();
  // From here on relative names such as "test.log" and "opening.bok" lie in the test's directory.
  std::filesystem::current_path(dir_.path);
  current = this;
  install_silent_display_hooks();
  display_hooks.show_message = capture_message;
  display_hooks.show_book_moves = capture_listing;
  log_ = std::fopen("test.log", "w+");
  logfile = log_;
  protocol_mode = uci_mode = 0;
  cmd_input = nullptr;
  inpb = 0;
  cur_move_record = current_move_record;
  release_book(&main_book);
  release_book(&tournament_book);
  swbook = swbz = swbs = swbzh = 0;
  swbec = 1;
  swrepairbook = 0;
  book_limit = NO_BOOK_LIMIT;
  min_mbtot = NO_MATERIAL;
  avoid_count = 0;
  reset_book_key();
  forget_book_key_text();
  play_game("");
}

void BookTest::TearDown() {
  // hash_book_switch takes no argument, so the flag is cleared first and the call finds it at 0.
  if (swbzh) {
    swbzh = 0;
    hash_book_switch();
  }
  answers_.reset();
  if (cmd_input && cmd_input != stdin) std::fclose(cmd_input);
  cmd_input = nullptr;
  release_book(&main_book);
  release_book(&tournament_book);
  // Cleared before the stream is closed, so the engine never holds a closed one.
  logfile = nullptr;
  if (log_) std::fclose(log_);
  install_silent_display_hooks();
  current = nullptr;
  std::filesystem::current_path(old_dir_);
}

std::string BookTest::log_text() const {
  // The file is read again by name, so text still in the stream's buffer would be missing.
  std::fflush(log_);
  return dir_.read("test.log");
}

std::string BookTest::convert(const std::string& text, bool repair) {
  dir_.write("opening.bok", text);
  std::snprintf(book_text_name, sizeof book_text_name, "opening.bok");
  std::snprintf(book_image_file, sizeof book_image_file, "opening.bin");
  // The log grows over the whole test; this offset cuts off what earlier steps wrote.
  size_t before = log_text().size();
  FILE* f = std::fopen("opening.bok", "r");
  EXPECT_NE(f, nullptr);
  if (f) read_ascii_book(f, logfile, repair);
  return log_text().substr(before);
}

// Replays the moves and fills the game record as it goes: after n moves zugnr is n + 1 and
// game_boards[n] is the current position. The moves generated at the end leave zugliste ready for
// that position.
void BookTest::play_game(const std::string& moves) {
  set_initial_position();
  game_boards[0] = board;
  zugnr = 0;
  init_location(1);
  jntk = 0;
  zugnr = game_end = 1;
  locations[1].halfmove = 0;
  for (const std::string& m : words(moves)) {
    gen_game_moves();
    int i = legal_index(m);
    // Leaves only this helper, not the calling test, with the game cut short before the bad move.
    ASSERT_NE(i, 0) << "no legal move " << m;
    MOVE mv = zugliste[i];
    init_db();
    update_board(mv);
    game_boards[zugnr] = board;
    game_moves[zugnr] = mv;
    // True for captures and pawn moves, after which no earlier position can return. Called before
    // zugnr moves on, as for the start position above.
    init_location((mv & MV_CAPTURE) || move_kind(mv) == K_PAWN);
    jntk = 0;
    zugnr++;
    game_end = zugnr;
  }
  gen_game_moves();
}

void BookTest::answer(const std::string& lines) {
  answers_.reset();
  answers_.emplace(lines);
}
