// The search board: mailbox, piece sets, the attack map, material, and the per-ply node records.
#pragma once

#include "base/bitboard.h"
#include "base/types.h"
#include "board/engine_tables.h"

constexpr int MOVELIST_SIZE = 2000;

extern PIECE mailbox[64];         // piece code per square
extern BITBOARD tploc[13];        // squares per piece code; tploc[0]: empty squares
extern BITBOARD tmloc[2];         // squares of White's and of Black's men
extern BITBOARD attack_map[64];   // squares whose man attacks the square, either colour
extern int kingsq[2];             // king square of each side
extern BITBOARD xray_mask;        // squares holding neither a pawn nor a king
extern BITBOARD occupied;         // all men, stored by the callers of gen_castling
extern int mat_sum;               // sum of |piece_value| of the men
extern int mat_balance;           // White minus Black
extern int men_count;             // men on the board, kings included
extern int root_balance;          // mat_balance as init_db left it
extern NODE_REC node_stack[PLY_SLOTS];
extern NODE_REC* node;            // the current node record
extern int jntk;                  // current ply, 0 = root
extern int jntm;                  // side to move on the search board

// Per-ply generation sets, reached through the current ply's pointer.
extern BITBOARD genpn_stack[PLY_SLOTS], genfr_stack[PLY_SLOTS], gento_stack[PLY_SLOTS], eptarget_stack[PLY_SLOTS];
extern BITBOARD* p_genpn;         // own pawns whose moves are not generated yet
extern BITBOARD* p_genfr;         // own men other than pawns whose moves are not generated yet
extern BITBOARD* p_gento;         // squares onto which captures are not generated yet
extern BITBOARD* p_eptarget;      // en-passant target of the ply, or empty
extern int epsq[PLY_SLOTS];       // en-passant target square per ply, 0 = none

constexpr int GUARD_WORDS = 352;  // the guard area right behind the move list
// The move list and, right behind it, the guard area that the older edition fills with a
// known value before a search and checks after it: a move-list overrun lands in it.
struct MOVE_LIST_BLOCK {
  MOVE moves[MOVELIST_SIZE];
  uint16_t guard[GUARD_WORDS];
};
extern MOVE_LIST_BLOCK move_list_block;
inline constexpr MOVE (&movelist)[MOVELIST_SIZE] = move_list_block.moves;  // moves of all plies; index 0 stays 0
extern int mvvalue[MOVELIST_SIZE];    // value of the position reached by the move
extern int mvorder[MOVELIST_SIZE];    // ordering score
extern int jntw;                      // next free index
extern int lndx[PLY_SLOTS + 1];       // first move index of each ply
extern long nodes;                    // makes

inline bool is_occupied(int s) { return mailbox[s] != EMPTY; }
// True when the side to move on the search board is in check.
inline bool side_in_check() { return (attack_map[kingsq[jntm]] & tmloc[1 - jntm]) != 0; }

// Builds the search board from board.
void init_db();
void add_attacks(SQUARE s);
void set_xray_mask();
void add_material(PIECE c);
void sub_promo_material(PIECE c);
void put_piece(SQUARE s, PIECE c);
void remove_piece(SQUARE s, PIECE c);
inline void remove_piece(SQUARE s) { remove_piece(s, mailbox[s]); }
void block_rays(SQUARE s);
// Nothing generated yet at this ply: all own pawns, pieces and targets are open.
void reset_generation_sets();
void open_rays(SQUARE s);
// The position key of the current node as one 64-bit word (high half first).
inline uint64_t node_key() { return (uint64_t(node->key_hi) << 32) | node->key_lo; }
