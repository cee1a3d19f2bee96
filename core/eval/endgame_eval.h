// The special evaluators that calc_matbal installs instead of EVALU8. Each takes no arguments
// and writes the node's value (side to move's view) into the slot of the move that led here.
#pragma once

#include <cstdint>

constexpr int kpk_win = 512;
constexpr int kpkp_win = 480;
constexpr int kpkp_unit = 64;

extern long elefin_count;              // calls of ELEFIN, EVAKPKP, ELEKPK and ELEKPKP
extern const int8_t bn_corner[2][64];  // mating corners by the colour of the bishop's square

void EVAL0();      // the row's score
void eval_zero();  // 0, for the mate search
void EVSIMPLE();   // material only
void ELEFIN();     // one side has only its king
void EVAKPKP();    // kings and pawns
void ELEKPK();     // king and pawn against king, by the bitbase
void ELEKPKP();    // king and pawn against king and pawn
void evalbp();     // bishops and pawns against pawns: fortresses
void evalqp();     // queen against pawns
void ELENGTBSH();  // king, bishop and knight against king

// Fortress pattern of evalbp with the pawns of code pawn on the rook file a and the knight file b.
int check_bp_pattern(int file_a, int file_b, int pawn, int other);
