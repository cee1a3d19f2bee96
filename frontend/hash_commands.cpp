#include "hash_commands.h"

#include <cstdio>

#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "search/hash_dumps.h"
#include "search/learn_file.h"
#include "system/files.h"

namespace {

// Opens one dump (plain name only) and runs the dump routine on it; the message when it fails.
void with_dump(const char* name, const char* mode, void (*run)(FILE*), const char* failure) {
  FILE* f = open_file(name, mode);
  if (!f) {
    display_hooks.show_message(failure);
    log_printf("%s\n", failure);
    return;
  }
  run(f);
  std::fclose(f);
}

}  // namespace

void io_ihash() {
  read_learn();
  display_hooks.show_message("HashTable initialized");
  log_printf("HashTable initialized\n");
}

void io_hashsave() {
  with_dump("hash.dmp", "wb", dump_hash, "konnte Hash-Datei hash.dmp nicht oeffnen");
  with_dump("phash.dmp", "wb", dump_phash, "konnte PHash-Datei phash.dmp nicht oeffnen");
}

void io_hashload() {
  with_dump("hash.dmp", "rb", load_hash, "konnte Hash-Datei hash.dmp nicht oeffnen");
  with_dump("phash.dmp", "rb", load_phash, "konnte PHash-Datei phash.dmp nicht oeffnen");
}
