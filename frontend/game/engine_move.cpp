#include "game/engine_move.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/key_input.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/time_utils.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "books/opening_book.h"
#include "clock/mate_search.h"
#include "clock/time_control.h"
#include "input/move_entry.h"
#include "search/hash_table.h"
#include "search/learn_file.h"
#include "search/search_driver.h"
#include "search/search_limits.h"
#include "search/search_output.h"
#include "search/search_vars.h"
#include "shared/edition_hooks.h"
#include "shared/game_state.h"
#include "shared/run_mode.h"
#include "suites/test_summary.h"
#include "tables/tb_probe.h"
#include "uci/uci_options.h"
#include "uci/uci_wait.h"
#include "worker/worker_link.h"

int resign_count;
int fritz_time_pending = -1;
int last_engine_value;
int first_iteration_value;
int bbsearch0, bbpsearch0;
long last_search_nodes;
int ics_moveno;

namespace {

constexpr int LEARN_PLIES = 20;       // learning only this many plies after the book
constexpr int LEARN_JUMP = 45;        // value change that is worth a record
constexpr int CHEAT_VALUE = -192;
constexpr int RESIGN_MOVES = 4;       // resign at the move after this many in a row
constexpr int LOW_CLOCK_CS = 500;

uint32_t move_start_cs;
long cpu_start;

int now() { return int(std::time(nullptr)); }
long cpu_ms() { return long(std::clock() / (CLOCKS_PER_SEC / 1000)); }

bool engine_has_queen() {
  PIECE q = colcmp == WHITE ? WQUEEN : BQUEEN;
  for (uint8_t c : board.sq)
    if (c == q) return true;
  return false;
}

// Waits until the input thread handed over the line that ends the pondering.
void wait_for_input_line() { uci_wait_ponder_line(); }

// 1. The tablebases and bitbases the coming search may use.
void set_permissions() {
  tb_use = ntb_path[0] ? 1 : 0;
  tb_kit_use = tb_kit_men > 0 ? 1 : 0;
  bb5_ok = n_ktbkt || n_kdbkd ? 1 : 0;
  bbp_ok = n_kppkp ? 1 : 0;
  bbsearch = bbsearch0 = bbsearch1 = bbpsearch = bbpsearch0 = bbpsearch1 = 0;
  if (uci_mode) {
    if (!uci_allow_ntb) tb_use = 0;
    if (!uci_allow_bb) bb5_ok = bbp_ok = 0;
  }
}

// 8. The root bitbase flags of a five-men position.
void set_root_bitbase_flags() {
  int value;
  MATBALKEY k = node->matbal;
  int pawns[2] = {int(k & 0xF), int((k >> 16) & 0xF)};
  int own = pawns[colcmp], other = pawns[colcmp ^ 1];
  bool no_table = tb_use && !probe_egtb(0, jntm, &value);
  if (no_table) {
    if (own == 2 && other == 1) bbpsearch1 = 1;
    if (own == 1 && other == 2) bbpsearch0 = 1;
    bbpsearch = bbpsearch0 | bbpsearch1;
    log_printf("bbpsearch := %d, bbpsearch0 := %d, bbpsearch1 := %d\n", bbpsearch, bbpsearch0, bbpsearch1);
  }
  if (no_table || (protocol_mode && own_clock_cs < LOW_CLOCK_CS)) {
    bool rooks = ((k >> 4) & 7) == 1 && ((k >> 20) & 7) == 1;
    bool queens = ((k >> 13) & 7) == 1 && ((k >> 29) & 7) == 1;
    if (own + other == 1 && (rooks || queens)) {
      if (own == 1) bbsearch1 = 1;
      else bbsearch0 = 1;
      bbsearch = bbsearch0 | bbsearch1;
      log_printf("bbsearch := %d, bbsearch0 := %d, bbsearch1 := %d\n", bbsearch, bbsearch0, bbsearch1);
    }
  }
}

// 6. The book; true when a book move was found, in *move.
bool book_step(MOVE last_legal, MOVE* move) {
  if (swbook && (!out_of_book || book_retry > 0)) {
    MOVE cand = last_legal | MV_BAD;
    if (swbzh || mat_sum >= book_limit) get_book_move(&cand);
    if (!(cand & MV_BAD)) {
      out_of_book = 0;
      book_retry = 5;
      last_value = 0;
      if (!find_legal_move(&cand)) {
        char text[64];
        std::snprintf(text, sizeof text, "*** falscher Buchzug: %s", move_str(cand));
        display_hooks.show_message(text);
        cand |= MV_BAD;
        out_of_book = 1;
        last_game_move = 0;
      }
    } else {
      out_of_book = 1;
      if (book_retry > 0) book_retry--;
      if (mat_sum >= book_limit) display_hooks.show_message("OUT OF BOOK");
    }
    *move = cand;
  }
  if (!swbook || out_of_book) return false;
  last_book_zugnr = zugnr;
  log_printf("still in book, zugnr= %d\n", zugnr);
  if (uci_mode) {
    if (inpb) {
      log_printf("pb book move found, wir warten...\n");
      wait_for_input_line();
    }
    char text[8];
    coord_text(*move, text);
    std::printf("bestmove %s\n", text);
    std::fflush(stdout);
    log_printf("->bestmove %s\n", text);
  }
  return true;
}

// 10. The UCI answer; true when the search gave no move to play.
bool uci_answer(int r) {
  if (r != 1) log_printf("searchstatus ist %d\n", r);
  MOVE answer = r > 0 ? movelist[r] : movelist[1];
  if (inpb) {
    log_printf("pb search vorzeitig fertig, wir warten...\n");
    wait_for_input_line();
  }
  if (autoana && r >= 0 && !stop_line_seen) uci_wait_for_stop();
  char text[8];
  coord_text(answer, text);
  if (r == 0 || mvtot == 0) std::snprintf(text, sizeof text, "0000");
  if (schummel && last_value < CHEAT_VALUE && std::memcmp(game_boards[0].sq, start_board.sq, 64) == 0) {
    std::printf("info string mir geht's schlecht, ich schummel mal ...\n");
    std::snprintf(text, sizeof text, "g7XYz");
  }
  std::printf("bestmove %s", text);
  log_printf("->bestmove %s", text);
  if (PV_len[0] >= 2 && r != 0 && mvtot != 0 && last_value < -mated_at_ply(1)) {  // no reply after a mate
    char reply[8];
    coord_text(PV[0][1], reply);
    std::printf(" ponder %s", reply);
    log_printf(" ponder %s", reply);
  }
  std::printf("\n");
  std::fflush(stdout);
  log_printf("\n");
  if (r < 1) {
    stop_analysis();
    return true;
  }
  return false;
}

void learn(int r) {
  if (!swlearn || zugnr > last_book_zugnr + LEARN_PLIES) return;
  int d = last_value - first_iteration_value;
  if ((d > LEARN_JUMP || d < -LEARN_JUMP) && (std::abs(last_value) < 64 || std::abs(first_iteration_value) < 64))
    if (write_learn(r) < 0) log_printf("failed to write to learnfile\n");
}

void resign_rule() {
  if (uci_mode) return;
  if (resign_margin != 0 && last_value < resign_margin && !engine_has_queen()) resign_count++;
  else resign_count = 0;
  if (resign_count > RESIGN_MOVES && protocol_mode && own_clock_cs < opp_clock_cs && own_clock_cs > LOW_CLOCK_CS) {
    Partieende = ENGINE_RESIGNS;
    log_printf("Mirkol gibt auf\n");
  }
}

// 12.4 The log line of the move, with the mate text when there is one.
void report_move(MOVE move) {
  log_printf("ComputerZug %d ist ", (zugnr + 1) / 2 + Zugnr_Offset);
  if (logfile) fprint_move(logfile, move);
  log_printf("  Wert: %s ", valstr(last_value));
  char text[64] = "";
  if (last_value >= EDITION.mate_range) {
    int n = mate_moves_won(last_value);
    std::snprintf(text, sizeof text, "du bist Matt in %d %s", n, n == 1 ? "Zug" : "Zuegen");
  } else if (last_value <= -EDITION.mate_range) {
    int n = mate_moves_lost(last_value);
    std::snprintf(text, sizeof text, "ich bin Matt in %d %s", n, n == 1 ? "Zug" : "Zuegen");
  }
  if (text[0]) {
    log_printf(" %s", text);
    display_hooks.show_message(text);
  }
  log_printf("\n");
}

// 12. Bookkeeping and the move itself.
int play_engine_move(MOVE move, long cpu_search) {
  int real = now() - move_start;
  long cpu_now = cpu_ms();
  book_engine_move(real, cpu_now, cpu_start, cpu_search);
  if (sw_statistics && out_of_book) {
    long cpu = (cpu_now - cpu_search) / 1000;
    display_hooks.show_search_stats(int(cpu), real, cpu > 0 ? int(last_search_nodes / cpu) : 0);
  }
  if (out_of_book && (move & MV_MATE)) Partieende = (move & MV_CHECK) ? ENGINE_MATES : STALEMATE;
  last_engine_value = last_value;
  if (!time_over_shown) display_hooks.show_message(" ");
  report_move(move);
  mate_search_step(-1);
  init_db();
  update_board(move);
  nodes -= 1;
  if (zugnr <= MAX_PARTIEZUEGE) game_moves[zugnr] = move;
  edition_hooks.after_engine_move(move);
  display_hooks.show_my_move(move);
  if (swsummary && summary_file) summary_position_line();
  if (prnfile) print_gamemove(move);
  if (protocol_mode && !uci_mode) print_ics_move(move, " ... ");
  return 0;
}

}  // namespace

int computer_move() {
  // 1.-3. Permissions, clocks.
  set_permissions();
  colcmp = board.rbtm;
  display_hooks.show_thinking();
  std::fflush(stdout);
  cpu_start = cpu_ms();
  move_start = best_found_time = opp_move_start = now();
  best_found_iteration = 0;
  move_start_cs = get_centisecs();
  if (fritz_mode && fritz_time_pending > 0) {
    total_time = fritz_time_pending;
    fritz_time_pending = -1;
  }
  display_hooks.show_clocks();
  // 4. A position that is not the pondered one.
  if (opp_move_pending) {
    stop_analysis();
    log_printf("%8.8d unexpected move: *p_stop_analysis := %d\n", now(), int(analysis_number));
    gen_game_moves();
    nodes = 0;
    PV_len[0] = 0;
    if (side_in_check()) last_game_move |= MV_CHECK;
  } else {
    // The pondered position: the legal list still holds the opponent's moves before it, and
    // the search board is left where the ponder search ended.
    long searched = nodes;
    gen_game_moves();
    init_db();
    nodes = searched;
  }
  // 5. The legal moves.
  Partieende = GAME_RUNNING;
  int legal = 0;
  MOVE last_legal = 0;
  for (int i = 1; i < zugliste_len; i++)
    if (!(zugliste[i] & MV_BAD)) {
      legal++;
      last_legal = zugliste[i];
    }
  // 6. No move, or a book move.
  if (!(autoana && (uci_mode || !swre))) {
    if (legal == 0) {
      if (last_game_move & MV_CHECK) {
        Partieende = ENGINE_MATED;
        last_value = -ZV;
      } else {
        Partieende = STALEMATE;
        last_value = 0;
      }
      if (uci_mode) {
        if (inpb) wait_for_input_line();
        std::printf("bestmove 0000\n");
        std::fflush(stdout);
        log_printf("->bestmove 0000\n");
      }
      return 0;
    }
    MOVE book_move = 0;
    if (book_step(last_legal, &book_move)) {
      if (swsummary && summary_file) summary_keep_root_moves(0, legal);
      return play_engine_move(book_move, cpu_ms());
    }
  }
  // 7.-8. Men on the board and the root bitbase flags.
  int men;
  if (opp_move_pending) {
    init_db();
    men = men_count;
    worker_resync = 1;
  } else {
    men = men_on_board();
  }
  if (men == 5 && edition_hooks.bitbase_choice()) set_root_bitbase_flags();
  // 9. The edition's database step, else the search.
  if (worker_resync && smp_processes > 1) sync_worker();
  set_search_clock();
  long cpu_search = cpu_ms();
  MOVE known;
  VALUE known_value;
  int r;
  bool searched = false;
  if (edition_hooks.database_step(&known, &known_value)) {
    // The move without a search, as the first entry of the move list.
    movelist[1] = known;
    bestv[0] = known_value;
    r = 1;
  } else {
    r = edition_hooks.search();
    searched = true;
  }
  last_search_nodes = nodes;
  // The game-level moves made from here on count in nmoves[0] too: keep the search's count now.
  if (swsummary && summary_file) summary_keep_root_moves(searched ? nmoves[0] : 0, searched ? mvtot : legal);
  if (r > 0) last_value = bestv[0];
  MOVE move = r > 0 ? movelist[r] : 0;
  // 10. The UCI answer.
  if (uci_mode && uci_answer(r)) return r < 0 ? r : -1;
  // 11. The stop word, learning and resigning.
  log_printf("%8.8d StopAnalyse: *p_stop_analysis := %d\n", now(), int(read_stop_word()));
  stop_analysis();
  if (autoana) {
    log_printf("swautoanalysis, search returns %d, return -1\n", r);
    return -1;
  }
  if (r <= 0) return r < 0 ? r : -1;
  learn(r);
  resign_rule();
  // The move as the legal list of the game position has it, with its check and mate marks.
  gen_game_moves();
  nodes = last_search_nodes;
  MOVE played = legal_entry_of(move);
  if (!played) {
    log_printf("computer_move: search move %08x is not legal\n", unsigned(move));
    return -1;
  }
  jntk = 0;
  return play_engine_move(played, cpu_search);
}

// A move line of the line protocols: move number, separator, coordinates ("1. e2e4", "1. ... e7e5").
void print_ics_move(MOVE m, const char* separator) {
  char coords[6], line[32];
  coord_text(m, coords);
  int number = (zugnr + 1) / 2;
  std::snprintf(line, sizeof line, "%d.%s%s", number, separator, coords);
  log_printf("Move->ICS: %s\n", line);
  std::printf("%s\n", line);
  std::fflush(stdout);
  ics_moveno = number;
}
