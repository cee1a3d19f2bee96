// Working state of the evaluation, shared by its modules (EVALU8, king safety, pawn structure,
// endgame evaluators). Everything here is White's view unless a name says otherwise.
#pragma once

#include "base/bitboard.h"
#include "base/types.h"
#include "board/board.h"
#include "board/search_data.h"
#include "eval/evaluator_call.h"

extern int filestate[8];        // per file: 0 no pawn, 1 both colours, 2 Black only, 3 White only
extern BITBOARD holes[2];       // White's holes (set A), Black's holes (set B)
extern BITBOARD weak_pawns[2];  // weak pawns of each side
extern BITBOARD passed[2];      // passed pawns (passed_w, passed_b)
extern int passed_n[2];         // their counts (passed_w_n, passed_b_n)
extern BITBOARD pawnzone[2];    // union of the passed pawns' passer_span sets
extern int passed_files[2];     // passed-file byte of each side: bit 7 - f for file f
extern BITBOARD pinned[2];      // own men alone between the own king and an enemy slider
extern int blocked8;            // eight pawns each, every White pawn directly below a Black pawn
extern int opp_bishops;         // times the positional part is halved for opposite bishops

// Inputs of the pawn structure, set on a pawn-hash miss.
extern int pawn_files[2];         // files holding pawns of each side, bit f for file f
extern BITBOARD pawn_attacks[2];  // squares attacked by each side's pawns

// Breakdown terms.
extern int T_pos, T_value, T_mobla, T_mobli, pwn, T_king, T_wk, T_cent, T_rook, T_develop, T_immobl, T_nearness;

// +1 for White to move, -1 for Black.
inline int side_sign() { return jntm == WHITE ? 1 : -1; }
inline bool attacked_by(int s, int side) { return (attack_map[s] & tmloc[side]) != 0; }

// King safety and mobility.
int king_safety(PIECE king, PIECE pawn, PIECE queen, PIECE rook, PIECE bishop, int side, PIECE own_rook);
int eval_mobility(int piece_class);
extern const int8_t king_centre[64];

// Pawn structure, rooks, development, weak squares.
int pawn_structure(PIECE pawn, int step, int start_rank, int side);
int eval_rooks(BITBOARD rooks, BITBOARD target, int side);
int rook_activity(int side, int open_files);
int eval_develop(PIECE bishop, PIECE knight, BITBOARD back_rank);
int eval_weak(BITBOARD hole_set, BITBOARD weak, int side);
