/*
 * Writes a file beside its target and renames it only after a clean close; the null device is
 * opened under its own name and neither renamed nor removed.
 */
#include "files/file_commit.h"

#include "base/display_hooks.h"
#include "system/files.h"

namespace {

void write_error(const char* name) {
  char text[COMMIT_NAME_SIZE + 40];
  std::snprintf(text, sizeof text, "Fehler beim Schreiben von %s!", name);
  show_and_log_line(text);
}

}  // namespace

FILE* open_replacing(const char* name, char* tmp_name) {
  std::snprintf(tmp_name, COMMIT_NAME_SIZE, is_null_device(name) ? "%s" : "%s.tmp", name);
  return open_file(tmp_name, "w");
}

bool commit_replacing(FILE* f, const char* tmp_name, const char* name) {
  // ferror must be asked before fclose, which ends the stream; fclose can itself fail while
  // flushing the last buffered output.
  bool ok = !std::ferror(f);
  if (std::fclose(f) != 0) ok = false;
  bool renamed = !is_null_device(name);
  if (ok && renamed) ok = replace_file(tmp_name, name);
  if (!ok) {
    if (renamed) std::remove(tmp_name);
    write_error(name);
  }
  return ok;
}

bool close_appended(FILE* f, const char* name) {
  bool ok = !std::ferror(f);
  if (std::fclose(f) != 0) ok = false;
  if (!ok) write_error(name);
  return ok;
}
