// The position editor of the line modes: the interface's edit mode, and the game restart
// from the position it sent.
#pragma once

// Command "edit". At the console the editor is not available.
void io_edit();
