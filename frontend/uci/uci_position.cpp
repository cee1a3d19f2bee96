// io_position: the interface sends the whole game; moves equal to the record only advance it.
#include "uci/uci_position.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "base/game_record.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/draw_tests.h"
#include "board/game_moves.h"
#include "board/search_data.h"
#include "books/opening_book.h"
#include "input/line_input.h"
#include "notation/fen_epd.h"
#include "search/learn_file.h"
#include "search/search_limits.h"
#include "shared/game_state.h"
#include "uci/uci_options.h"

// Compared with the new match_end to notice that the game became shorter.
int last_match_end;

namespace {

// The game starts anew at board.
void reset_game() {
  max_it = maxply = MAX_PLY;
  last_value = 0;
  zugnr = 0;
  // The record's indices start here: game_boards[0] is the start, game_moves[k] leads to
  // game_boards[k], and zugnr is the next free index, 1 before the first move. match_end is left
  // alone, because apply_move still compares the new list with the old record.
  game_boards[0] = board;
  init_location(1);
  jntk = 0;
  nodes = 0;
  check_draw();
  zugnr = 1;
  game_end = 1;
  last_game_move = 0;
  opp_move_start = int(std::time(nullptr));
}

// Plays one move of the list; false when it is no legal move of the position reached.
bool apply_move(const char* text) {
  MOVE m;
  coord_to_intern(text, &m);
  if (move_from(m) >= 64 || move_to(m) >= 64) return false;
  // A move equal to the record advances zugnr and leaves board behind. Example: three recorded
  // moves (match_end 4) and a list that differs in its second move. The first takes zugnr to 2,
  // the second is played at index 2, and match_end becomes 3, which drops the old tail.
  if (zugnr < match_end && movcmp(&m, &game_moves[zugnr]) == 0) {
    last_game_move = game_moves[zugnr];
    zugnr++;
    return true;
  }
  if (zugnr >= MAX_PARTIEZUEGE) return false;
  // Matched moves did not touch board, so the position before this move is loaded from the record.
  board = game_boards[zugnr - 1];
  gen_game_moves();
  MOVE legal = legal_entry_of(m);
  if (!legal) return false;
  // Asked while board still shows the position before the move; update_board changes it next.
  int irreversible = irreversible_move(legal);
  update_board(legal);
  // zugnr counts half-moves: 1 and 2 belong to move 1, 3 and 4 to move 2.
  log_printf("\nGegner's Zug %d ist ", (zugnr + 1) / 2);
  if (logfile) fprint_move(logfile, legal);
  log_printf("\n");
  game_moves[zugnr] = legal;
  board.irreversible = uint8_t(irreversible);
  game_boards[zugnr] = board;
  colcmp = board.rbtm;
  init_location(irreversible);
  jntk = 0;
  zugnr++;
  game_end = match_end = zugnr;
  return true;
}

bool same_start(const BOARD& a, const BOARD& b) {
  return std::memcmp(a.sq, b.sq, sizeof a.sq) == 0 && a.rbtm == b.rbtm && a.castling == b.castling && a.ep == b.ep;
}

}  // namespace

void MirkolSetStartPosition() {
  log_printf("MirkolSetStartPosition\n");
  colcmp = 1;
  set_initial_position();
  // sync_worker compares the game's start with this copy to choose between the short start message
  // and a FEN.
  start_board = board;
  swlearn = 1;
  reset_game();
}

bool MirkolSetPosition(const char* fen) {
  log_printf("MirkolSetPosition <%s>\n", fen);
  BOARD pos = board;
  if (!epdfen_to_pos(fen, &pos)) {
    log_printf("MirkolSetPosition: bad FEN <%s>\n", fen);
    return false;
  }
  board = pos;
  swlearn = 0;
  reset_game();
  return true;
}

void io_position() {
  log_printf("<- %s", ics_line);
  // Saved first, since setting the new start overwrites game_boards[0].
  BOARD old_start = game_boards[0];
  char line[INPUT_LINE_SIZE + 1];
  std::snprintf(line, sizeof line, "%s", ics_line);
  cut_newline(line);
  if (std::strncmp(line, "position", 8) != 0) {
    log_printf("ERROR: did not receive position\n");
    return;
  }
  char* rest = line + std::strlen("position");
  while (*rest == ' ' || *rest == '\t') rest++;
  char* moves = std::strstr(rest, "moves");
  if (moves) {
    *moves = 0;
    moves += std::strlen("moves");
  }
  bool set;
  if (std::strncmp(rest, "startpos", 8) == 0) {
    MirkolSetStartPosition();
    set = true;
  } else if (std::strncmp(rest, "fen ", 4) == 0) {
    set = MirkolSetPosition(rest + 4);
    if (set && logfile) print_board(logfile, board.sq);
  } else {
    log_printf("ERROR: position without startpos or fen\n");
    set = false;
  }
  if (!set) {
    // The game stays as it was; the moves belong to a position we do not have.
    board = game_boards[zugnr - 1];
    init_db();
    return;
  }
  bool new_start = uci_clear_hash && std::memcmp(board.sq, old_start.sq, sizeof board.sq) != 0;
  // Recorded moves are matched only when the game starts where the record does.
  if (!same_start(board, old_start)) match_end = 1;
  if (moves) {
    char* save = nullptr;
    for (char* w = strtok_r(moves, " \t\r\n", &save); w; w = strtok_r(nullptr, " \t\r\n", &save)) {
      if (!apply_move(w)) {
        log_printf("ERROR: illegal move <%s> in the position line\n", w);
        break;
      }
    }
    // Holds when the list ended inside the record or exactly at its end. The board of the last
    // move is loaded and recorded moves beyond it are dropped: match_end 21 with a list of 10
    // matching moves becomes 11.
    if (zugnr <= match_end) {
      board = game_boards[zugnr - 1];
      match_end = zugnr;
    }
  } else {
    match_end = zugnr;
  }
  game_end = zugnr;
  board = game_boards[zugnr - 1];
  init_db();
  if (zugnr > 1) last_game_move = game_moves[zugnr - 1];
  // Under a time control a record shorter than after the previous position line means a new game:
  // 21 followed by 1 qualifies, 21 followed by 23 does not.
  bool new_game = new_start || (time_control_on && match_end < last_match_end);
  bool new_position = !new_game && zugnr <= 1 && uci_clear_hash && !autoana;
  if (new_game) log_printf("\n---------------------- scheint eine neue Partie zu sein --------------\n\n");
  else if (new_position) log_printf("\n---------------------- scheint eine neue Position zu sein --------------\n\n");
  if (new_game || new_position) {
    out_of_book = swbook ? 0 : 1;
    book_retry = swbook ? 5 : 0;
    last_book_zugnr = 0;
    log_printf("init hash\n");
    read_learn();
    init_history();
  }
  last_match_end = match_end;
  if (logfile) print_board(logfile, board.sq);
  swre = 0;
  go_moves = 0;
  // Cleared at the end because new_position above reads it; a set flag thus holds back that reset
  // for one position line.
  autoana = 0;
}
