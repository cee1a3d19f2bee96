/*
 * Defines the front end's shared game variables with their start values, and the one test that
 * tells irreversible moves from the rest.
 */
#include "shared/game_state.h"

#include "board/search_data.h"

// The extra element makes MAX_PARTIEZUEGE itself a valid index.
MOVE game_moves[MAX_PARTIEZUEGE + 1];
int32_t move_records[MAX_PARTIEZUEGE + 1][MOVE_RECORD_WORDS];
int32_t current_move_record[MOVE_RECORD_WORDS];
int game_end;
int match_end;
BOARD start_board;
int colcmp = 1;
int Partieende;
int leave_game;
int new_game_request;
int go_moves;
int result_reported;
char result_text[RESULT_TEXT_SIZE];
int new_game_value;
int remis_agreed;
int opponent_is_computer;
int swcomputer;

int m_total_time = -1;
int new_m_total_time = -1;
int engine_move_start;
int move_start;
int opp_move_start;
int engine_clock_running;
int game_start_time;

int last_book_zugnr;
MOVE ponder_move;
MOVE opp_move;
int opp_move_pending = 1;
int full_setup_pending = 1;
int worker_resync;

uint8_t from_counts[64], to_counts[64];

// The conditional covers the whole "or", so the result is exactly 0 or 1 and not the capture bit's
// value.
int irreversible_move(MOVE m) { return (m & MV_CAPTURE) || move_kind(m) == K_PAWN ? 1 : 0; }
