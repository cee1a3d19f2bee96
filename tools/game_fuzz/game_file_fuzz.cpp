// Feeds mutated PGN, ".gam" and "mirkol.cfg" texts to their readers and checks what they leave:
// a record within its bounds whose every position is one the FEN reader accepts, and settings
// within their ranges. Run it in a sanitizer build:
//   game_file_fuzz [ROUNDS [SEED]]   (in a scratch directory: it writes files there)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "base/data_files.h"
#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/log_streams.h"
#include "board/board.h"
#include "board/draw_tests.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "clock/level_table.h"
#include "commands/config_file.h"
#include "commands/variable_table.h"
#include "files/game_file.h"
#include "files/pgn_reader.h"
#include "notation/fen_epd.h"
#include "notation/pgn_tags.h"
#include "perft_count.h"
#include "search/search_limits.h"
#include "shared/game_state.h"
#include "shared/run_mode.h"

namespace {

// Each round mutates one of three seed texts, chosen by the round number modulo three, writes it
// to a file and hands it to the matching reader. The readers leave their results in the engine's
// globals, so fresh_record resets the game globals before a game input, and check_record or the
// range tests in main inspect them afterwards. The edits and their places come from this one
// generator, so the same build, seed and round count repeat the same inputs. The first broken rule
// ends the run through fail.
std::mt19937 rng;

// The first game holds a comment, nested variations, a $ code, a rest-of-line comment, an escape
// line and castling written both O-O and 0-0. The second starts from a FEN at move 40 and promotes
// to queen and to knight.
const char PGN_SEED[] =
    "[Event \"e\"]\n[Site \"s\"]\n[Date \"2024.01.02\"]\n[Round \"1\"]\n[White \"w\"]\n[Black \"b\"]\n"
    "[Result \"*\"]\n\n1. e4 e5 2. Nf3 {c} (2. f4 exf4 (2... d5)) Nc6 3. Bb5 a6 $1 4. Ba4 Nf6 5. O-O Be7\n"
    "; rest\n%escape\n6. Re1 b5 7. Bb3 d6 8. c3 0-0 9. h3 Nb8 10. d4 Nbd7 11. c4 c6 12. cxb5 axb5 13. Nc3 Bb7\n"
    "14. Bg5 b4 15. Nb1 h6 16. Bh4 c5 17. dxe5 Nxe4 18. Bxe7 Qxe7 19. exd6 Qf6 20. Nbd2 Nxd6 1/2-1/2\n\n"
    "[Event \"e\"]\n[Site \"s\"]\n[Date \"d\"]\n[White \"w\"]\n[Black \"b\"]\n[Result \"*\"]\n"
    "[SetUp \"1\"]\n[FEN \"4k3/1P6/8/8/8/8/6p1/4K3 w - - 0 40\"]\n\n40. b8=Q+ Kd7 41. Qb7+ Kd6 42. Kf2 g1=N *\n";

const char CFG_SEED[] =
    "fdsplv=-8\nA=1\nbzh=1\nfkpin =20\nwindow=30\nlevel=8\npbfreq=2\nabstimlimit=5\nmax_it=\r\nswquiet=0\n";

const char TOKENS[] = "{}()[];%\"\\\r\n\t 0123456789-/*.$!?=+#xOoKQRBNPkqrbnp";

// The edits run in sequence, so a later one can land inside what an earlier one inserted.
std::string mutate(std::string s) {
  int edits = 1 + int(rng() % 8);
  for (int e = 0; e < edits; e++) {
    // A remainder by size 0 is undefined, so an empty text gives 0. Insert and erase accept that
    // position, while the cases that index a character test for emptiness themselves.
    size_t at = s.empty() ? 0 : rng() % s.size();
    switch (rng() % 7) {
      case 0: if (!s.empty()) s[at] = char(rng()); break;
      // sizeof counts the closing zero byte, hence the minus one.
      case 1: s.insert(at, 1, TOKENS[rng() % (sizeof TOKENS - 1)]); break;
      case 2: s.erase(at, 1 + rng() % 16); break;
      case 3: s.insert(at, s.substr(at, 1 + rng() % 200)); break;
      case 4: s.resize(at); break;
      // With a 64-bit long this runs from -500000 to about 4.29e12, so it includes numbers too
      // large for 32 bits.
      case 5: s.insert(at, std::to_string(long(rng()) * long(rng() % 1000) - 500000)); break;
      case 6: if (!s.empty()) s[at] = TOKENS[rng() % (sizeof TOKENS - 1)]; break;
    }
  }
  return s;
}

void write_file(const char* name, const std::string& text) {
  FILE* f = std::fopen(name, "wb");
  std::fwrite(text.data(), 1, text.size(), f);
  std::fclose(f);
}

[[noreturn]] void fail(const char* what, const std::string& input) {
  write_file("fuzz_failure.txt", input);
  std::fprintf(stderr, "%s (input in fuzz_failure.txt)\n", what);
  std::exit(1);
}

// The record the reader left: bounds and positions.
void check_record(const std::string& input) {
  // Tested first, because game_end bounds the loop's index into game_boards.
  if (game_end < 1 || game_end > MAX_PARTIEZUEGE) fail("game_end out of bounds", input);
  for (int k = 0; k < game_end; k++) {
    char text[FEN_TEXT_SIZE];
    pos_to_epd(game_boards[k], text);
    BOARD check;
    if (!epdfen_to_pos(text, &check)) fail("a position the FEN reader refuses", input);
  }
}

void fresh_record() {
  set_initial_position();
  start_board = board;
  game_boards[0] = board;
  zugnr = 0;
  init_location(1);
  jntk = 0;
  zugnr = game_end = 1;
}

std::string gam_seed() {
  fresh_record();
  // A separate generator with a fixed seed keeps this game the same whatever SEED is given.
  std::mt19937 moves(7);
  for (int p = 0; p < 60; p++) {
    board = game_boards[zugnr - 1];
    gen_game_moves();
    int n = 0;
    MOVE legal[ZUGLISTE_SIZE];
    for (int i = 1; i < zugliste_len; i++)
      if (!(zugliste[i] & MV_BAD)) legal[n++] = zugliste[i];
    // Mate or stalemate ends the seed game early.
    if (!n) break;
    MOVE m = legal[moves() % n];
    init_db();
    update_board(m);
    // The move goes under the same index as the position it leads to: game_moves[k] turns
    // game_boards[k - 1] into game_boards[k].
    game_moves[zugnr] = m;
    game_boards[zugnr] = board;
    move_records[zugnr][2] = p * 100;
    init_location(irreversible_move(m));
    jntk = 0;
    game_end = ++zugnr;
  }
  FILE* f = std::fopen("seed.gam", "w");
  write_gam(f);
  std::fclose(f);
  f = std::fopen("seed.gam", "rb");
  std::string text;
  // c is an int so that EOF stays distinct from the byte 255.
  for (int c; (c = std::getc(f)) != EOF;) text += char(c);
  std::fclose(f);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  set_program_path(argc > 0 ? argv[0] : "");
  perft_init();
  install_silent_display_hooks();
  logfile = std::fopen("/dev/null", "w");
  cur_move_record = current_move_record;
  long rounds = argc > 1 ? std::atol(argv[1]) : 20000;
  rng.seed(argc > 2 ? unsigned(std::atol(argv[2])) : 1);
  const std::string gam = gam_seed();
  static char line[PGN_LINE_SIZE];
  for (long r = 0; r < rounds; r++) {
    int kind = int(r % 3);
    std::string input = mutate(kind == 0 ? std::string(PGN_SEED) : kind == 1 ? gam : std::string(CFG_SEED));
    if (kind == 2) {
      write_file("mirkol.cfg", input);
      read_config();
      if (level < 0 || level >= LEVEL_ROWS || pbfreq < 1) fail("a setting out of range", input);
      // The table ends at the entry whose name is null.
      for (int i = 0; variable_table[i].name; i++)
        if (*variable_table[i].var < variable_table[i].min || *variable_table[i].var > variable_table[i].max)
          fail("a variable out of range", input);
      continue;
    }
    fresh_record();
    write_file("fuzz.in", input);
    FILE* f = std::fopen("fuzz.in", "r");
    line[0] = 0;
    if (kind == 0) {
      // Every game of the file, one after the other, as the book tools read them.
      for (int g = 0; g < 50; g++) {
        load_pgnfile(f, "fuzz.pgn", line, MAX_PARTIEZUEGE);
        check_record(input);
        if (!line[0]) break;
      }
    } else {
      read_gam(f, "fuzz.gam");
      check_record(input);
    }
    std::fclose(f);
  }
  std::printf("%ld rounds, no fault\n", rounds);
  return 0;
}
