// The clock commands: the level menu and line, the interface's clocks, fixed time per move,
// two time controls, operator time and increment.
#pragma once

void io_level();    // level
void io_time();     // time: the engine's clock in centiseconds
void io_otim();     // otim: the opponent's clock in centiseconds
void io_abstim();   // abstim: fixed seconds per move
void io_Z();        // Z: time per move with two time controls, or the clock off
void io_optim();    // optim: operator time per move
void io_fischer();  // fischer: increment per move
