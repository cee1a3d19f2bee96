// The endgame database reader's own encoding, shared by its modules.
//
// Squares: 0 = a8, 1 = b8, ..., 7 = h8, 8 = a7, ..., 63 = h1 (row from the 8th rank, column
// from the a-file). Piece codes: 1-6 White pawn, knight, bishop, rook, queen, king; 9-14 the
// Black ones (bit 8 = Black); 0 empty.
#pragma once

#include <cstdint>

using EG_VALUE = int;     // result of a probe, below
using EG_MOVE = uint16_t; // bits 0-5 to, 6-11 from, 12-15 kind; 0 ends a list

// Probe results: 1-255 an entry of a table without pawn, 201-455 an entry + 200 of a table
// with a pawn, and these.
constexpr EG_VALUE EG_NOT_IN_TABLE = 995;  // the entry is 0: the position has no value there
constexpr EG_VALUE EG_NO_VALUE = 990;      // more than five men, no table, file missing or bad
constexpr EG_VALUE EG_NONE_YET = 999;      // neutral start value of eg_minval and eg_maxval
constexpr EG_VALUE EG_PAWN_OFFSET = 200;   // added to the entries of a table with a pawn
constexpr EG_VALUE EG_TABLE_LIMIT = 900;   // values below are table entries

// Piece codes.
enum : int { EG_EMPTY = 0, EG_WP = 1, EG_WN, EG_WB, EG_WR, EG_WQ, EG_WK, EG_BLACK = 8, EG_BP = 9, EG_BN, EG_BB, EG_BR,
             EG_BQ, EG_BK };

// Move kinds.
enum : int { EG_NORMAL = 1, EG_DOUBLE = 2, EG_PROMO_N = 5, EG_PROMO_B = 6, EG_PROMO_R = 7, EG_PROMO_Q = 8, EG_EP = 9 };

constexpr int eg_to(EG_MOVE m) { return m & 63; }
constexpr int eg_from(EG_MOVE m) { return (m >> 6) & 63; }
constexpr int eg_kind(EG_MOVE m) { return m >> 12; }
constexpr EG_MOVE eg_move(int kind, int from, int to) { return EG_MOVE(kind << 12 | from << 6 | to); }

constexpr int EG_MAX_MOVES = 99;        // legal moves of one position
constexpr int EG_POSITION_MOVES = 200;  // moves an EG_POSITION may play from its squares
constexpr int EG_PATH_SIZE = 132;       // directory and path texts: at most 131 characters
constexpr int EG_MSG_SIZE = 80;         // eg_msg: at most 79 characters

// A position for eg_setboard: squares, the square of a pawn that has just made a double step
// (0 none), the side to move (0 White, 1 Black) and moves to play from there, ended by 0.
struct EG_POSITION {
  uint8_t squares[64];
  int16_t ep;
  int16_t side;
  EG_MOVE moves[EG_POSITION_MOVES + 1];
};

// The engine square (a1 = 0) of a reader square and back; the map is its own inverse.
constexpr int eg_square(int s) { return s ^ 56; }
