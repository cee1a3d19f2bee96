#include "commands/hash_commands.h"

#include <cstdint>
#include <cstdio>

#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "eval/pawn_hash.h"
#include "search/hash_dumps.h"
#include "search/hash_table.h"
#include "search/learn_file.h"
#include "shared/edition_hooks.h"
#include "system/files.h"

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

namespace {

// A dump begins with its size index and its entry count. One made for a table of another size
// is named with both sizes and left unread; anything else wrong is the reader's to report.
bool dump_fits(FILE* f, const char* name, bool table, long entries) {
  int32_t head[2];
  bool read = std::fread(head, sizeof head[0], 2, f) == 2;
  std::rewind(f);
  if (!table || !read || head[1] == entries) return true;
  char text[160];
  std::snprintf(text, sizeof text, "%s hat eine andere Groesse (%ld Eintraege, die Tabelle %ld): nicht geladen", name,
                long(head[1]), entries);
  show_and_log_line(text);
  return false;
}

void load_hash_if_fits(FILE* f) {
  if (dump_fits(f, "hash.dmp", hash_on && hash_lite, long(hash_entries()))) load_hash(f);
}

void load_phash_if_fits(FILE* f) {
  long n = phash_on ? pawn_entries() : 0;
  if (dump_fits(f, "phash.dmp", n > 0, n)) load_phash(f);
}

}  // namespace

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
  with_dump("hash.dmp", "rb", load_hash_if_fits, "konnte Hash-Datei hash.dmp nicht oeffnen");
  with_dump("phash.dmp", "rb", load_phash_if_fits, "konnte PHash-Datei phash.dmp nicht oeffnen");
  edition_hooks.dumps(false);
}
