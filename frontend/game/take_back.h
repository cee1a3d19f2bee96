// Taking moves back and forward inside the game record.
#pragma once

// Takes back one ply: r, undo, ZU.
void io_r();
// Takes back two plies, in the line modes only.
void io_remove();
// Takes back five moves (ten plies, or to the start).
void io_rr();
// Forward one ply, and five moves, along the recorded game.
void io_v();
void io_vv();
