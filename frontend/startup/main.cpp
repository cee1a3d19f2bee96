// The engine program MirkolUCI.
#include "base/data_files.h"
#include "commands/edition.h"
#include "startup/command_line.h"

int main(int argc, char** argv) {
  set_edition(EDITION_MIRKOLUCI, nullptr);
  // An argc of 0 gives an empty path, since argv[0] is null then.
  set_program_path(argc > 0 ? argv[0] : "");
  return program_main(argc, argv);
}
