// Chess types shared by every module: squares, piece codes and kinds, the move word,
// the game position, the position-history record and the search board's node record.
//
// Glossary of the German words used in names:
//   rbtm   side to move in the game position ("Rechner/Brett: wer am Zug")
//   jntm   side to move on the search board;  jntk  ply of the search (0 = root)
//   zugnr  next ply of the game record;        Partieende  result code of the game
//   Lite / Dark  White's / Black's men in texts
#pragma once

#include <cstdint>

using SQUARE = int;          // 0..63, a1 = 0, b1 = 1, ..., h8 = 63
using PIECE = uint8_t;       // 0 empty, 1..6 White P N B R Q K, 7..12 Black
using PIECE_KIND = int;      // 0 pawn, 1 rook, 2 knight, 3 bishop, 4 queen, 5 king, 6 none
using MOVE = uint32_t;       // the 32-bit move word, below
using VALUE = int32_t;       // score for the side to move, 64 = one pawn
using MATBALKEY = uint32_t;  // material signature

constexpr int WHITE = 0;
constexpr int BLACK = 1;

constexpr inline int file_of_sq(SQUARE s) { return s & 7; }
constexpr inline int rank_of_sq(SQUARE s) { return s >> 3; }
constexpr inline SQUARE make_sq(int file, int rank) { return rank * 8 + file; }

// Piece codes.
enum : PIECE {
  EMPTY = 0,
  WPAWN = 1, WKNIGHT, WBISHOP, WROOK, WQUEEN, WKING,
  BPAWN = 7, BKNIGHT, BBISHOP, BROOK, BQUEEN, BKING
};

// Piece kinds, the three bits of a move's mover field.
enum : int { K_PAWN = 0, K_ROOK = 1, K_KNIGHT = 2, K_BISHOP = 3, K_QUEEN = 4, K_KING = 5, K_NONE = 6 };

// Letters by piece code and by kind.
inline constexpr char fen_letters[] = ".PNBRQKpnbrqk";
inline constexpr char german_letters[] = ".BSLTDKbsltdk";
inline constexpr char kind_letters_german[] = " TSLDK???";
inline constexpr char kind_letters_english[] = " RNBQK???";
inline constexpr char promo_letters[] = "QRNB";        // by promotion index
inline constexpr char promo_letters_german[] = "DTSL";

// One row per piece code: the values the engine tables are built from.
struct PIECE_INFO {
  int kind;      // PIECE_KIND
  int colour;    // 0 White, 1 Black, 2 empty
  int value;     // material value, signed from White's view
  int see;       // exchange value
  bool slider;
};
inline constexpr PIECE_INFO piece_info[13] = {
    {K_NONE, 2, 0, 0, false},
    {K_PAWN, 0, 64, 64, false},   {K_KNIGHT, 0, 256, 256, false}, {K_BISHOP, 0, 256, 256, true},
    {K_ROOK, 0, 416, 416, true},  {K_QUEEN, 0, 768, 768, true},   {K_KING, 0, 0, 6336, false},
    {K_PAWN, 1, -64, 64, false},  {K_KNIGHT, 1, -256, 256, false}, {K_BISHOP, 1, -256, 256, true},
    {K_ROOK, 1, -416, 416, true}, {K_QUEEN, 1, -768, 768, true},  {K_KING, 1, 0, 6336, false},
};
// Piece code of a kind for each side (index kind 0..6).
inline constexpr PIECE kind_code[2][7] = {{1, 4, 2, 3, 5, 6, 0}, {7, 10, 8, 9, 11, 12, 0}};
// MATBALKEY increment of each piece code (kings count nothing).
inline constexpr MATBALKEY matbal_increment[13] = {
    0, 0x1, 0x80, 0x400, 0x10, 0x2000, 0, 0x10000, 0x800000, 0x4000000, 0x100000, 0x20000000, 0};

// The MATBALKEY field of each piece code's kind and colour (0 for pawns, kings and empty).
inline constexpr MATBALKEY matbal_field[13] = {0, 0, 0x380, 0x1c00, 0x70, 0xe000, 0,
                                               0, 0x3800000, 0x1c000000, 0x700000, 0xe0000000, 0};

// The move word.
constexpr MOVE MV_CAPTURED = 0x0000000f;  // code of the captured man
constexpr MOVE MV_PROMO_IDX = 0x00000030; // promotion index 0 Q, 1 R, 2 N, 3 B (with MV_PROMO)
constexpr MOVE MV_SPECIAL = 0x00000010;   // without MV_PROMO: double step, en passant, long castling
constexpr MOVE MV_CASTLE = 0x00000020;
constexpr MOVE MV_PROMO = 0x00000040;
constexpr MOVE MV_RIGHTS = 0x00000080;    // changes castling rights
constexpr MOVE MV_CAPTURE = 0x00000100;
constexpr MOVE MV_TRIED = 0x00000200;     // already tried at this ply
constexpr MOVE MV_BAD = 0x00000400;       // not playable
constexpr MOVE MV_CHECK = 0x00000800;
constexpr MOVE MV_MATE = 0x00001000;
constexpr MOVE MV_KIND = 0x0000e000;      // kind of the moving man
constexpr MOVE MV_DISPATCH = 0x1c0;       // make dispatches on promotion, rights, capture

constexpr inline SQUARE move_from(MOVE m) { return (m >> 16) & 0xff; }
constexpr inline SQUARE move_to(MOVE m) { return m >> 24; }
constexpr inline PIECE_KIND move_kind(MOVE m) { return (m >> 13) & 7; }
constexpr inline PIECE move_captured(MOVE m) { return m & MV_CAPTURED; }
constexpr inline int move_promo_index(MOVE m) { return (m >> 4) & 3; }
constexpr inline bool is_null_move(MOVE m) { return move_from(m) == move_to(m); }
constexpr inline MOVE make_move_word(SQUARE from, SQUARE to, PIECE_KIND kind, MOVE flags) {
  return (MOVE(to) << 24) | (MOVE(from) << 16) | (MOVE(kind) << 13) | flags;
}

// The four castling words: e1-g1, e1-c1, e8-g8, e8-c8.
constexpr MOVE CASTLE_WK = 0x0604a0a0;
constexpr MOVE CASTLE_WQ = 0x0204a0b0;
constexpr MOVE CASTLE_BK = 0x3e3ca0a0;
constexpr MOVE CASTLE_BQ = 0x3a3ca0b0;

// Castling rights bits.
constexpr uint8_t CR_WK = 1, CR_WQ = 2, CR_BK = 4, CR_BQ = 8;
constexpr uint8_t NO_EP = 0xff;  // en-passant byte of a BOARD without a target

// The game position, copied by value.
struct BOARD {
  int32_t move_counter;   // full moves played: + 1 after each White move
  uint8_t sq[64];         // PIECE per square a1..h8
  uint8_t rbtm;           // side to move
  uint8_t ep;             // en-passant target square, NO_EP for none
  uint8_t castling;       // CR_* bits
  uint8_t irreversible;   // the move that led here was a capture or a pawn move
  int32_t clock_total;    // time used so far by the side that made the last move (s)
  int32_t move_time;      // time the last move took (s)
  int32_t book_state;     // 1 once the game has left the book
  uint8_t book_retries;   // positions the book is still consulted in after leaving it
  uint8_t spare[3];
};
static_assert(sizeof(BOARD) == 88, "BOARD is an 88-byte record");

constexpr int MAX_PARTIEZUEGE = 800;  // plies of a game record
constexpr int MAX_PLY = 48;           // plies of the search below the root
constexpr int PLY_SLOTS = MAX_PLY + 1; // per-ply arrays, indexed by jntk 0..48

// Position-history record, one per game ply and search ply.
struct LOCATION {
  uint32_t key_lo;
  uint32_t key_hi;
  uint8_t irreversible;  // capture, pawn move, null move or the caller's flag
  uint8_t halfmove;      // 0 after an irreversible move, else previous + 1 (wraps at 256)
  uint8_t ep;            // en-passant square, 0 = none
  uint8_t castling;
};
static_assert(sizeof(LOCATION) == 12, "LOCATION is a 12-byte record");
constexpr int LOCATION_SLOTS = MAX_PARTIEZUEGE + MAX_PLY + 1;

// Per-ply node record of the search board.
struct NODE_REC {
  uint32_t key_lo;
  uint32_t key_hi;
  uint8_t evaluator;   // index of the node's evaluator (chosen by material)
  int8_t check_level;  // quiescence check level
  int8_t depth;        // remaining depth in plies, negative in the quiescence search
  uint8_t castling;
  MATBALKEY matbal;
  int32_t MbVal;       // material value from White's view
  uint8_t piece_counts;  // knights + bishops + rooks + queens: White high nibble, Black low
};
