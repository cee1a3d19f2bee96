/*
 * Runs a game as a state machine: play_game goes from Step to Step, from the opponent's clock and
 * input through the opponent's move to the engine's turn, until GAME_END. The helpers share
 * globals: board is the position now, game_boards and move_records hold an entry for each ply, and
 * zugnr is normally the next free entry. For a new move the clock fields are filled in first, then
 * record_position stores the position and moves zugnr on. go_moves counts engine moves still
 * ordered; while it is not 0, no opponent's move is played.
 */
#include "startup/game_driver.h"

#include <cstdio>
#include <ctime>

#include "base/display_hooks.h"
#include "base/game_record.h"
#include "base/key_input.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "board/board.h"
#include "board/draw_tests.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "books/opening_book.h"
#include "clock/mate_search.h"
#include "clock/time_control.h"
#include "commands/command_loop.h"
#include "game/engine_move.h"
#include "game/game_result.h"
#include "input/move_entry.h"
#include "input/pondering.h"
#include "notation/fen_epd.h"
#include "positions/position_file.h"
#include "search/search_driver.h"
#include "search/search_limits.h"
#include "search/search_vars.h"
#include "shared/edition_hooks.h"
#include "shared/game_state.h"
#include "shared/log_files.h"
#include "shared/run_mode.h"
#include "startup/game_setup.h"
#include "startup/startup.h"
#include "suites/test_summary.h"
#include "system/console.h"
#include "system/input_thread.h"

namespace {

// Where the move loop goes on.
enum class Step { OPPONENT_CLOCK, LEGAL_MOVES, READ_INPUT, OPPONENT_MOVE, ENGINE_TURN, AFTER_MOVE, GAME_END };

int now() { return int(std::time(nullptr)); }

void copy_record(int32_t* to, const int32_t* from) {
  for (int k = 0; k < MOVE_RECORD_WORDS; k++) to[k] = from[k];
}

// The clock fields of board after a move by the side that used `total` seconds in all.
void set_clock_fields(int total, int back) {
  // For a position still to be stored at zugnr, back 2 gives the same side's last entry. At zugnr
  // 5, a total of 112 against 100 in entry 3 makes a move time of 12. Early in the game k stops at
  // 0, the start position.
  int k = zugnr - back > 0 ? zugnr - back : 0;
  board.clock_total = total;
  board.move_time = total - game_boards[k].clock_total;
  board.book_state = out_of_book;
  board.book_retries = uint8_t(book_retry);
}

// The draw test on the game position with zugnr one lower, as the record stands before zugnr moves on.
int draw_test_before() {
  zugnr--;
  init_db();
  jntk = 0;
  int drawn = draw_test();
  zugnr++;
  return drawn;
}

// Takes over a clock total that an ICS sent, with its log line.
bool take_ics_total(int tag) {
  // A negative value means that no total is waiting. The reset to -1 below makes each total count
  // once.
  if (new_total_time < 0) return false;
  total_time = new_total_time;
  log_printf("%d new total_time := %ld\n", tag, long(total_time));
  new_total_time = -1;
  return true;
}

// Stores the position after the move just played at zugnr, with its history, runs the draw
// test and moves zugnr on. The record holds MAX_PARTIEZUEGE plies; beyond, nothing is stored.
int record_position(int irreversible) {
  board.irreversible = uint8_t(irreversible);
  // The position is stored while zugnr is still its own entry, and the draw test runs before zugnr
  // moves on. Once the record is full, zugnr stays put and each further move shows the message
  // again.
  if (zugnr < MAX_PARTIEZUEGE) {
    game_boards[zugnr] = board;
    copy_record(move_records[zugnr], current_move_record);
  } else {
    char text[64];
    std::snprintf(text, sizeof text, "*** MAX_PARTIEZUEGE >= %d ueberschritten!\n", zugnr);
    display_hooks.show_message(text);
  }
  init_location(irreversible);
  jntk = 0;
  int drawn = draw_test();
  if (zugnr < MAX_PARTIEZUEGE) zugnr++;
  game_end = zugnr;
  gui_hooks.at_end_hook();
  gui_hooks.can_takeback_hook();
  return drawn;
}


void illegal_move(MOVE m) {
  display_hooks.show_message("*** unzulaessiger Zug ");
  gui_hooks.illegal_move_hook(m);
  if (!protocol_mode) display_hooks.ring_bell();
  log_printf("unzulaessiger Zug: %s\n", move_from(m) < 64 && move_to(m) < 64 ? move_str(m) : command_word);
  // Equal from and to squares mark input that was not a move, so it gets no "Illegal move" answer.
  if (protocol_mode && move_from(m) != move_to(m)) {
    std::printf("Illegal move (%s)\n", command_word);
    std::fflush(stdout);
    log_printf("->ICS: Illegal move (%s)\n", command_word);
  }
}

// 4. Pondering on the expected reply, unless the book has an answer to it.
void maybe_start_ponder() {
  if (!out_of_book || !permbrain || PV_len[0] < 2 || Partieende != GAME_RUNNING) return;
  start_ponder();
  if (!inpb) return;
  keybuffer[0] = 0;
  if (book_retry != 0) {
    // The book is asked about the pondered position, and generating its moves overwrites zugliste.
    // Board and list are put back because play_game checks the input against this list while
    // pondering runs.
    BOARD saved_board = board;
    MOVE saved_list[ZUGLISTE_SIZE];
    int saved_len = zugliste_len;
    for (int i = 0; i < saved_len; i++) saved_list[i] = zugliste[i];
    gen_game_moves();
    MOVE reply = MV_BAD;
    get_book_move(&reply);
    board = saved_board;
    for (int i = 0; i < saved_len; i++) zugliste[i] = saved_list[i];
    zugliste_len = saved_len;
    // reply starts as MV_BAD, so the flag is gone only when the book has given a move.
    if (!(reply & MV_BAD)) {
      opp_move = 0;
      check_ponder_move();
    } else {
      init_db();
    }
  }
}

// 11. The opponent's move on the board, in the record and on the clocks.
void play_opponent_move(MOVE move) {
  int irreversible = irreversible_move(move);
  if (opp_move_pending) {
    init_db();
    update_board(move);
    log_printf("\n\n%s's Zug %d ist ", opponent_name, (zugnr + 1) / 2 + Zugnr_Offset);
    if (logfile) fprint_move(logfile, move);
    log_printf("\n\n");
    if (zugnr <= MAX_PARTIEZUEGE) game_moves[zugnr] = move;
    if (prnfile) print_gamemove(move);
  }
  mate_search_step(-1);
  colcmp = board.rbtm;
  display_hooks.show_board();
  engine_move_start = now();
  engine_clock_running = 1;
  // A negative total means the opponent's clock has not started, so the first move costs nothing.
  // Later a total from ICS replaces the count; without one, the whole seconds since opp_move_start
  // are added.
  if (m_total_time < 0) {
    m_total_time = 0;
  } else if (new_m_total_time >= 0) {
    m_total_time = new_m_total_time;
    log_printf("2 new m_total_time := %ld\n", long(m_total_time));
    new_m_total_time = -1;
  } else {
    m_total_time += now() - opp_move_start;
  }
  display_hooks.show_human_clock(m_total_time);
  set_clock_fields(m_total_time, 2);
  for (int k = 0; k < 4; k++) current_move_record[k] = 0;
  if (!opp_move_pending) {
    // The pondered move was right: it is on the board already.
    int k = zugnr - 1;
    game_boards[k].clock_total = board.clock_total;
    // The move is entry zugnr - 1 here, so its side's last entry is zugnr - 3, not the zugnr - 2
    // that set_clock_fields used. With zugnr 8, entry 7 is measured against entry 5, and the
    // engine's total comes from entry 6.
    game_boards[k].move_time = m_total_time - game_boards[zugnr - 3 > 0 ? zugnr - 3 : 0].clock_total;
    game_boards[k].book_state = board.book_state;
    game_boards[k].book_retries = board.book_retries;
    if (!take_ics_total(4)) total_time = game_boards[zugnr - 2 > 0 ? zugnr - 2 : 0].clock_total;
    if (!draw_test_before()) display_hooks.position_changed();
    return;
  }
  if (zugnr < MAX_PARTIEZUEGE && !take_ics_total(3)) total_time = game_boards[zugnr - 1].clock_total;
  if (!record_position(irreversible)) display_hooks.position_changed();
}

// 12. The engine's turn; the step the loop goes on with.
Step engine_turn() {
  if (protocol_mode) {
    char epd[FEN_TEXT_SIZE];
    pos_to_epd(board, epd);
    log_printf("Position: %s\n", epd);
  } else {
    char name[NAME_SIZE + 16];
    std::snprintf(name, sizeof name, "%sdump.pos", write_drive);
    write_position(name);
  }
  // A position already drawn skips the search.
  if (draw_test_before()) return Step::AFTER_MOVE;
  if (!protocol_mode) show_cursor(0);
  display_hooks.show_board();
  gui_hooks.before_engine_move_hook();
  int r = computer_move();
  gui_hooks.after_engine_move_hook();
  match_end = zugnr;
  avoid_count = 0;
  if (m_total_time < 0) m_total_time = 0;
  display_hooks.show_computer_clock(total_time);
  if (!protocol_mode) show_cursor(1);
  display_hooks.show_board();
  // With a negative result nothing is recorded. LEGAL_MOVES, unlike OPPONENT_CLOCK, leaves
  // opp_move_start alone, so the opponent's time runs on.
  if (r < 0) {
    go_moves = 0;
    return Step::LEGAL_MOVES;
  }
  if (autoana) return leave_game || Partieende != GAME_RUNNING ? Step::GAME_END : Step::OPPONENT_CLOCK;
  if (go_moves > 0) go_moves--;
  set_clock_fields(total_time, 2);
  current_move_record[0] = last_value;
  current_move_record[1] = displayed_depth;
  current_move_record[2] = int32_t(last_search_nodes);
  // Words 3 to 5 take moves 1 to 3 of the main line, with 0 past its end. With PV_len[0] at 2,
  // only word 3 gets a move.
  for (int k = 1; k < 4; k++) current_move_record[2 + k] = k < PV_len[0] ? int32_t(PV[0][k]) : 0;
  // Mated or stalemated, the engine has no move to play, so nothing is added to the record.
  if (Partieende == ENGINE_MATED) {
    display_hooks.show_message("MATT");
  } else if (Partieende == STALEMATE) {
    display_hooks.show_message("PATT");
  } else {
    take_ics_total(5);
    record_position(irreversible_move(last_game_move));
  }
  if (Partieende == ENGINE_RESIGNS) display_hooks.show_board();
  display_hooks.position_changed();
  return Step::AFTER_MOVE;
}

// 13. After the engine's turn.
Step after_move() {
  jntk = 0;
  if (Partieende != GAME_RUNNING && go_moves == 0) {
    if (protocol_mode && !uci_mode) report_ics_result();
    return edition_hooks.leave_decided_game() ? Step::GAME_END : Step::LEGAL_MOVES;
  }
  // engine_turn has already counted its move: go_moves 2 before it is 1 here, and the engine moves
  // again at once. A decided game with moves left falls through to GAME_END.
  if (Partieende == GAME_RUNNING && go_moves > 0) return Step::ENGINE_TURN;
  return leave_game || Partieende != GAME_RUNNING ? Step::GAME_END : Step::OPPONENT_CLOCK;
}

}  // namespace

void play_game() {
  // A failed set-up also skips game_left and finish_game; play_games still calls end_of_game.
  if (!setup_game()) return;
  gui_hooks.at_end_hook();
  gui_hooks.at_start_hook();
  edition_hooks.game_start();
  MOVE move = 0;
  Step step = Step::OPPONENT_CLOCK;
  while (step != Step::GAME_END) {
    switch (step) {
      case Step::OPPONENT_CLOCK:
        opp_move_start = now();
        [[fallthrough]];
      case Step::LEGAL_MOVES:
        gen_game_moves();
        count_move_squares();
        opp_move_pending = 1;
        maybe_start_ponder();
        if (swbz) get_next_book();
        if (swbs && get_book_key() < 0) {
          char text[40];
          std::snprintf(text, sizeof text, "Partie Nummer %3d", partie_nr);
          display_hooks.show_message(text);
        }
        [[fallthrough]];
      case Step::READ_INPUT:
        command_loop(&move);
        if (swsummary && !summary_file) summary_file = open_summary();
        if (leave_game) {
          step = Step::GAME_END;
          break;
        }
        step = Step::OPPONENT_MOVE;
        if (go_moves == 0) {
          // While pondering, the board may already hold the expected reply, so the list made at
          // LEGAL_MOVES must stay in use.
          if (!inpb) {
            gen_game_moves();
            count_move_squares();
          }
          if (find_legal_move(&move)) {
            if (protocol_mode) print_ics_move(move, " ");
          } else {
            // An analysis goes on after a command; only a move typed can be illegal.
            if (!autoana || move_from(move) != move_to(move)) illegal_move(move);
            // go_moves 1 makes OPPONENT_MOVE pass over play_opponent_move and go on to the engine.
            // A refused move returns to READ_INPUT, with the opponent's clock still running.
            if (autoana) go_moves = 1;
            else step = Step::READ_INPUT;
          }
        }
        break;
      case Step::OPPONENT_MOVE:
        // check_ponder_move takes no argument, so opp_move has to be set before it is called.
        opp_move = move;
        if (permbrain && out_of_book && inpb) check_ponder_move();
        if (go_moves == 0) play_opponent_move(move);
        step = swre || autoana ? Step::ENGINE_TURN : Step::OPPONENT_CLOCK;
        break;
      case Step::ENGINE_TURN:
        step = engine_turn();
        break;
      case Step::AFTER_MOVE:
        step = after_move();
        break;
      case Step::GAME_END:
        break;
    }
  }
  edition_hooks.game_left();
  finish_game();
}

void play_games() {
  // quit_program is tested after end_of_game, so at least one game is always begun.
  do {
    partie_nr++;
    play_game();
    end_of_game();
  } while (!quit_program);
  goodbye();
}
