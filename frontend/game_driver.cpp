/*
 * Runs one game session: it prepares the logs and the start position, then copies input lines to
 * the log until a quit word sets leave_game. play_game clears that flag on entry, and end_of_game
 * turns it into quit_program, so end_of_game belongs after play_game has returned. The end of
 * input doesn't come back to the caller but exits the process.
 */
#include "game_driver.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game_record.h"
#include "log_streams.h"
#include "run_mode.h"
#include "startup.h"
#include "system/files.h"
#include "system/input_reader.h"

int leave_game;

namespace {
bool first_game_done;
}

// Sets the game up and reads lines until "quit". Moves and commands come with the
// command interpreter; until then every other line is only logged.
void play_game() {
  // Unbuffered, so a program reading the other end of a pipe gets output at once.
  if (protocol_mode) std::setvbuf(stdout, nullptr, _IONBF, 0);
  trace_log = open_file(std::getenv("MIRKLOG") ? "mirk.log" : "NUL", "a");
  if (!first_game_done && trace_log) std::fputs("-------------\n", trace_log);
  if (!logfile) logfile = open_file("NUL", "w");
  if (!logfile) {
    std::printf("can't open logfile %s\n", "NUL");
    std::exit(-1);
  }
  std::setvbuf(logfile, nullptr, _IONBF, 0);
  if (trace_log) {
    std::fclose(trace_log);
    trace_log = nullptr;
  }
  if (!first_game_done) init_env();
  first_game_done = true;
  set_initial_position();
  // Slot 0 of the record is the position before the first move.
  game_boards[0] = board;
  leave_game = 0;
  std::fputs("play_game: no game play yet, reading lines until quit\n", logfile);

  char line[256];
  while (!leave_game) {
    if (input_read_line(line, sizeof line) < 0) {
      std::fputs("status fgets ist NULL, exit\n", logfile);
      std::exit(-1);
    }
    std::fprintf(logfile, "<- %s\n", line);
    if (std::strcmp(line, "quit") == 0 || std::strcmp(line, "q") == 0 || std::strcmp(line, "uit") == 0)
      leave_game = 1;
  }
}

void end_of_game() {
  if (leave_game) quit_program = 1;
}
