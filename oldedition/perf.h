// The command perf: the speed of the move generators on the game position.
#pragma once

// All pseudo-legal moves of the side to move on the search board, appended at jntw.
void genall();
// Its captures (onto enemy men and the en-passant target) and the moves of its pawns on the
// seventh rank.
void gencap();
// The generators' rate (moves per second) of a series of runs of gen; each run starts from the
// same empty move list and generator state. *count: the moves of one run.
long generator_rate(void (*gen)(), int* count);
// Command messe (Perf)ormance.
void perf();
