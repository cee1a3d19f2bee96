// The program's frame for both editions: command line, mode choice and the game loop. main
// chooses the edition first (set_edition) and then hands over.
#pragma once

// Reads the command line, plays games until the run ends; the exit code.
int program_main(int argc, char** argv);
