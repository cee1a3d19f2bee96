// msmirkol, the older console edition: the engine program with the edition's extras.
#include "base/data_files.h"
#include "old_edition.h"
#include "startup/command_line.h"

int main(int argc, char** argv) {
  install_old_edition();
  set_program_path(argc > 0 ? argv[0] : "");
  return program_main(argc, argv);
}
