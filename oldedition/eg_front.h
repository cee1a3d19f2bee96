// The endgame databases for the user and the engine: the root moves ordered by database value,
// value texts, the database move as the engine's move, and the database step of the engine's move.
#pragma once

#include <cstdint>

#include "base/types.h"
#include "eg_types.h"

extern int8_t eg_order[EG_MAX_MOVES];  // root-move indices, by the values egsort used
extern const EG_VALUE* eg_sortvals;    // those values (eg_rootval or eg_replyval), null before any

// Probes the game position; orders eg_order and returns the values that decided the order
// (eg_rootval, or eg_replyval when no root move has a table value); null when the database has
// no move or all values are equal while the engine answers automatically.
const EG_VALUE* egsort(int* count);
// Comparisons of two eg_order entries for sorting (ascending root values, descending replies).
int egsort_cmp_up(const void* a, const void* b);
int egsort_cmp_down(const void* a, const void* b);
constexpr int EG_VALTEXT_SIZE = 16;
// The value as a distance ("M 3", "*12"), or " = " without a table value (returns 0 then);
// out holds EG_VALTEXT_SIZE bytes.
int egvalstr(EG_VALUE v, char* out);
// The engine move of a database move, completed from the game's legal moves; 0 when illegal.
int get_egmove(EG_MOVE dbmove, MOVE* move);
// 1 when the game position holds at most five men.
int at_most_five_men();
// The on-change routine of the switch egdb.
void io_egdb();

// What the database step of the engine's move decided.
enum : int {
  EGDB_SKIPPED = 0,      // the step did not run: search as usual
  EGDB_SEARCH = 1,       // the database gave no move: search as usual
  EGDB_SEARCH_ONLY = 2,  // search only the moves of the restriction list, without tablebases
  EGDB_PLAY = 3          // play *move with *score, without a search
};
// 1 when the database step may run: the switch egdb on, and not ICS mode with under five
// seconds on the engine's clock.
int egdb_step_possible();
// The database step of the engine's move in the game position (after the book and the EPD-Kit
// probe); fills *move and *score for EGDB_PLAY.
int egdb_step(MOVE* move, VALUE* score);
