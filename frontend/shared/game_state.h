// The front end's game record beyond the core's: moves, search records, the engine's colour,
// the result code, the opponent's clock and the pondering state.
#pragma once

#include <cstdint>

#include "base/types.h"

// Result codes of Partieende.
enum : int {
  NO_GAME = -1,           // the command line's EPD file failed
  GAME_RUNNING = 0,
  STALEMATE = 100,
  ENGINE_MATED = 200,
  ENGINE_MATES = 300,
  REPETITION = 500,
  FIFTY_MOVES = 600,
  MATERIAL_DRAW = 700,
  ENGINE_RESIGNS = 800,
  OPPONENT_RESIGNS = 900
};

constexpr int MOVE_RECORD_WORDS = 6;  // value, depth, nodes, the line's second to fourth move
constexpr int RESULT_TEXT_SIZE = 64;
constexpr MOVE NO_SQUARE = 127;       // from or to byte of a typed move: not typed

extern MOVE game_moves[MAX_PARTIEZUEGE + 1];                         // the move of ply k
extern int32_t move_records[MAX_PARTIEZUEGE + 1][MOVE_RECORD_WORDS];  // search record per ply
extern int32_t current_move_record[MOVE_RECORD_WORDS];               // cur_move_record points here
extern int game_end;       // index after the last recorded ply
extern int match_end;      // zugnr after the last engine move
extern BOARD start_board;  // the standard start position, taken at each set-up
extern int colcmp;         // the engine's colour
extern int Partieende;     // result code
extern int leave_game;     // the game is left ("quit", "new")
extern int new_game_request;
extern int go_moves;       // engine moves to play without waiting for input
extern int result_reported;
extern char result_text[RESULT_TEXT_SIZE];  // result word of the xboard command "result"
extern int new_game_value;                  // the last value when "new" was typed
extern int remis_agreed;                    // the game was left by the command remis
extern int opponent_is_computer;            // the last name command named a computer
extern int swcomputer;                      // switch computer: the next name command names a computer

// The opponent's clock (seconds).
extern int m_total_time;       // -1 = not started
extern int new_m_total_time;   // sent by an ICS, -1 = none
extern int engine_move_start;
extern int move_start;         // calendar seconds at the start of the engine's move
extern int opp_move_start;
extern int engine_clock_running;
extern int game_start_time;

// Book and pondering.
extern int last_book_zugnr;
extern MOVE ponder_move;       // the expected reply being pondered
extern MOVE opp_move;          // the opponent's move just entered
extern int opp_move_pending;   // the opponent's move still has to be played
extern int full_setup_pending; // Fritz mode: the next game does the full set-up
extern int worker_resync;      // the game changed since it was last sent to the worker

// Legal moves starting and ending on each square.
extern uint8_t from_counts[64], to_counts[64];

// 1 when the move captures or moves a pawn.
int irreversible_move(MOVE m);
