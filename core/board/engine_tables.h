// The engine's constant tables and position keys, built once per process.
#pragma once

#include <cstdint>

#include "base/bitboard.h"
#include "base/types.h"

// Single-bit masks.
extern BITBOARD bitmask[64];
extern BITBOARD notmask[64];
extern uint32_t bit32[32];
extern uint32_t notbit32[32];

// Per piece code 0..12.
extern int kind_of[13];
extern int colour_of[13];      // 0 White, 1 Black, 2 empty
extern int is_slider[13];
extern int piece_value[13];    // signed from White's view
extern int see_value[13];
extern MOVE kind_bits[13];     // the mover field of a move word
extern int dir_first[13];
extern int dir_last[13];
extern PIECE pawn_code[2];
extern PIECE code_of_kind[6][2];
extern PIECE promo_piece[4][2];

// Position keys: one 64-bit word per piece code and square.
struct KEY_WORD {
  uint32_t lo, hi;
};
extern KEY_WORD hashmuster[13][64];

// Entry counts of the hash tables.
extern uint32_t hashsizes[18];

// Geometry.
extern int mb120[120];        // mailbox index -> square, -1 off the board
extern int sq_to_mb[64];
extern int file_of[64];
extern int rank_of[64];
extern const int dir_delta[16];
extern int8_t delta_dir_store[239];  // indexed by mailbox difference + 119
inline int delta_dir(int diff) { return delta_dir_store[diff + 119]; }

// Ray walk of a man: targets come ray by ray; next_ray skips to the next ray.
struct RAY_STEP {
  uint8_t next_if_empty, next_ray;
};
extern RAY_STEP ray_table[8][64][64];  // codes 1..7; Black's pieces use White's tables
extern const RAY_STEP (*ray_of[13])[64];  // ray_of[code][origin][square]

extern BITBOARD pawn_att[2][64];
extern BITBOARD knight_att[64];
extern BITBOARD bishop_att[64];
extern BITBOARD rook_att[64];
extern BITBOARD queen_att[64];
extern BITBOARD king_att[64];
extern const BITBOARD* att_table[13];

// Lines between two squares (empty when they share no line).
extern BITBOARD between_mask[64][64];
extern BITBOARD beyond_mask[64][64];
extern BITBOARD line_mask[64][64];
inline BITBOARD between(int a, int b) { return between_mask[a][b]; }
inline BITBOARD beyond(int a, int b) { return beyond_mask[a][b]; }
inline BITBOARD line_through(int a, int b) { return line_mask[a][b]; }

extern BITBOARD rank_mask[8], file_mask[8], not_rank[8], not_file[8];
extern int king_dist[64][64];
extern int taxi_dist[64][64];
extern int square_colour[64];     // 1 for a dark square such as a1
extern BITBOARD colour_squares[2]; // light squares, dark squares

// Castling, by right bit number 0 White short, 1 White long, 2 Black short, 3 Black long.
extern BITBOARD castle_empty[4];
extern BITBOARD castle_safe[4];
extern BITBOARD castle_squares[4];
extern int rook_home[4];
extern MOVE castle_moves[4];
extern BITBOARD rights_squares[16];
extern int first_right[2];

// Pawns by side.
extern int pawn_step[2];        // 8, -8
extern int pawn_start_rank[2];  // 1, 6
extern int pawn_ep_rank[2];     // rank from which a pawn takes en passant: 4, 3
extern int check_push_mb[2][2]; // from the enemy king: -21 -19 / 21 19
extern int check_capture_mb[2][2]; // -22 -18 / 22 18
extern int check_from_sq[2][2];    // -9 -7 / 9 7

// Evaluation masks.
extern BITBOARD corner_block[4];    // a1-b2, g1-h2, a7-b8, g7-h8
extern BITBOARD corner_blocks;
extern BITBOARD edge_squares;
extern BITBOARD corner_squares;
extern BITBOARD ranks_2_and_7;
extern BITBOARD advanced_ranks[2];  // ranks 6 and 7 for White, 3 and 2 for Black
extern BITBOARD queen_side, king_side, files_ef, files_df, centre_files, wing_files;
extern BITBOARD seventh_rank_squares[2];  // a7 c7 f7 h7 / a2 c2 f2 h2
extern BITBOARD passer_span[2][64];
extern BITBOARD square_rule[2][64];
extern int root_prep_table[2][2][8];

// The two small bitbases.
constexpr int KBK_RECORDS = 1536;
constexpr int KBKB_RECORDS = 1280;
extern BITBOARD kbk_bits[KBK_RECORDS];
extern BITBOARD kbkb_bits[KBKB_RECORDS];

// Builds the single-bit masks; runs before every other set-up.
void init_bitset();
// Builds the piece, key, geometry, line, mask and ray tables.
void init_board_tables();
// Loads one bitbase file of exactly records x 8 bytes; false when missing or of another size.
bool load_bitbase(const char* name, BITBOARD* bits, int records);
