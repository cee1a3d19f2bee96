// Taking moves back inside the game record.
#pragma once

// Takes back one ply: r, undo, ZU.
void io_r();
// Takes back two plies, in the line modes only.
void io_remove();
