// The commands of the line modes (xboard, ICS, Fritz): opponent, ratings, results, side to
// move, analysis mode, thinking output and pondering; and the console's hc and work.
#pragma once

constexpr int OPPONENT_NAME_CHARS = 131;  // longest name kept from a name line or the prompt

extern int own_rating, opp_rating;  // from the rating line

void io_name();
void io_rating();
void io_result();       // result, esult, sult
void io_game_result();  // 1-0, 0-1, *
void io_white();
void io_black();
void io_analyze();
void io_exit();         // eexit, exit, xit, it
void io_dot();          // .
void io_protover();     // the features the engine uses
void io_ping();         // pong with the same number
void io_post();
void io_nopost();
void io_hard();
void io_easy();
void io_hc();
void io_work();
