// parsearch: the search worker that MirkolUCI starts for its second search process.
#include "base/data_files.h"
#include "worker.h"

int main(int argc, char** argv) {
  set_program_path(argc > 0 ? argv[0] : "");
  return worker_main(argc, argv);
}
