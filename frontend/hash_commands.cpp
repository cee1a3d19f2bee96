/*
 * Carries out the commands that reload the learning file and write or read the hash-table dumps.
 * Saving checks that each table exists before it opens the file, while loading opens both files
 * and leaves the tables to the load routines; edition_hooks.dumps gets true for saving and false
 * for loading.
 */
#include "hash_commands.h"

#include <cstdio>

#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "edition_hooks.h"
#include "eval/pawn_hash.h"
#include "search/hash_dumps.h"
#include "search/hash_table.h"
#include "search/learn_file.h"
#include "system/files.h"

// Opens and closes the file around run, so run must not close it and never gets a null file.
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

void no_table(const char* text) { show_and_log_line(text); }

void io_ihash() {
  read_learn();
  display_hooks.show_message("HashTable initialized");
  log_printf("HashTable initialized\n");
}

void io_hashsave() {
  // Without a table there is nothing to dump: an empty dump would read back as a table.
  if (hash_on) with_dump("hash.dmp", "wb", dump_hash, "konnte Hash-Datei hash.dmp nicht oeffnen");
  else no_table("keine Hash-Tabelle, hash.dmp nicht geschrieben");
  if (phash_on) with_dump("phash.dmp", "wb", dump_phash, "konnte PHash-Datei phash.dmp nicht oeffnen");
  else no_table("keine PHash-Tabelle, phash.dmp nicht geschrieben");
  edition_hooks.dumps(true);
}

void io_hashload() {
  with_dump("hash.dmp", "rb", load_hash, "konnte Hash-Datei hash.dmp nicht oeffnen");
  with_dump("phash.dmp", "rb", load_phash, "konnte PHash-Datei phash.dmp nicht oeffnen");
  edition_hooks.dumps(false);
}
