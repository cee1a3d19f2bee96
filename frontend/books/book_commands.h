// The book commands: B (choose the opening book), bk (book report in the line modes), the
// on-change routines of the switches bz, bzh and bs, and the book displays they share.
#pragma once

void io_B();
void io_bk();
void io_bz();
void io_bzh();
void io_bs();
// The book moves (switch bz) and the book key (switch bs) of the game position.
void show_book_displays();
