// msmirkol, the older console edition: the engine program with the edition's extras.
#include <cstdio>

#include "autoplay.h"
#include "base/data_files.h"
#include "base/log_streams.h"
#include "edition.h"
#include "edition_commands.h"
#include "game_driver.h"
#include "run_mode.h"
#include "startup.h"
#include "system/console.h"
#include "system/files.h"

int main(int argc, char** argv) {
  set_edition(EDITION_OLD_CONSOLE, old_edition_commands);
  set_program_path(argc > 0 ? argv[0] : "");
  install_autoplay_hooks();
  logfile = open_file("NUL", "w");
  grafikmodus = 0;
  cmd_input = stdin;
  cmd_file_name[0] = 0;
  epd_file_name = pgn_file_name = nullptr;
  partie_nr = 0;
  if (stdout_is_console() && argc == 1) intro();
  play_games();
  return 0;
}
