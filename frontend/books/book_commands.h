// The book commands: B (choose the opening book), bk (book report in the line modes) and the
// on-change routines of the switches bz, bzh and bs.
#pragma once

void io_B();
void io_bk();
void io_bz();
void io_bzh();
void io_bs();
