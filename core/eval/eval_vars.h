// Tunable weights of the evaluation, one int each, kept by the variable table under these names.
// The search's own tunables (fchklv, fdsplv, window, poswin, max_it, maxzgz) live with the search.
#pragma once

// King terms.
extern int fkmovs;  // endgame king activity factor
extern int fkpshd;  // pawn shield
extern int fkpsfr;  // king in front of an enemy passed pawn
extern int fkattd;  // attacked squares around the king
extern int fksanq;  // castled king, corner rook
extern int fksave;  // open files at the king
extern int fkpin;   // pinned men ("fkpin " in the variable table)
// Pawn terms.
extern int fpback;  // backward pawn
extern int fpisol;  // isolated pawn
extern int fpdoub;  // doubled pawns
extern int fpisod;  // doubled and isolated pawns
extern int fpconn;  // diagonally connected pawns
extern int fpflnx;  // pawns side by side
extern int fpadvc;  // pawn advance weight of the root preparation
extern int fppssd;  // passed pawns
extern int fpwksq;  // pieces on enemy holes
extern int fpwatk;  // attacks on weak pawns
// Rook terms.
extern int frdubl;  // doubled rooks
extern int frk7th;  // rooks on the seventh rank
extern int fropen;  // rooks on open files
// Term weights.
extern int fwking;
extern int fwmajm;  // rook and queen mobility
extern int fwminm;  // knight and bishop mobility
extern int fwmobl;  // mobility inside the mobility term
extern int fwpawn;
extern int fwrook;
extern int fwcent;
extern int fwdevp;
extern int fwweak;
// Phase, draw value and lazy window.
extern int fendgm;  // material (without pawns) below which the endgame terms apply
extern int fcntmp;  // value of a draw
extern int lazwin;  // margin of the lazy exit
