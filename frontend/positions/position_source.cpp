/*
 * Finds a position by name and leaves its stream where the record can be read. open_position_file
 * tries plain files first and then titled records inside collections, where the stream stands just
 * behind the title line; the caller closes what it gets. The collection that last gave a hit is
 * kept in collection_file and searched first next time. take_position_label separately turns a
 * file name into the number and short label of the position.
 */
#include "positions/position_source.h"

#include <cctype>
#include <cstring>
#include <initializer_list>

#include "shared/run_mode.h"
#include "system/files.h"

char pos_file_name[POS_NAME_SIZE];
char collection_file[POS_NAME_SIZE] = "xxx";
int position_number;
int position_points = 1;
char position_label[POSITION_LABEL_SIZE] = "    ";

namespace {

constexpr int POSITION_NUMBER_LIMIT = 99999;

// Searches f from its position for the title line; f is closed when there is none.
FILE* search_title(FILE* f, const char* title) {
  // Null passes through, so the result of open_readable can be handed in unchecked.
  if (!f) return nullptr;
  char line[POS_LINE_SIZE];
  int r;
  while ((r = read_record_line(f, line, sizeof line)) != 0)
    if (r > 0 && is_title_line(line, title)) return f;
  std::fclose(f);
  return nullptr;
}

bool copy_name(char* out, size_t size, const char* a, const char* b = "", const char* c = "") {
  // snprintf returns the full length the text needs, so a result of size or more means it was cut.
  // A cut name is refused because it could open a different file.
  return size_t(std::snprintf(out, size, "%s%s%s", a, b, c)) < size;
}

// The four file names of n, then the four titled positions.
FILE* open_by_name(const char* n, char* opened, int size) {
  char candidates[4][POS_NAME_SIZE];
  bool ok[4] = {copy_name(candidates[0], POS_NAME_SIZE, n), copy_name(candidates[1], POS_NAME_SIZE, n, ".pos"),
                copy_name(candidates[2], POS_NAME_SIZE, "pos/", n), copy_name(candidates[3], POS_NAME_SIZE, "pos/", n, ".pos")};
  // All plain files come before any title, so a file wins over a collection entry of the same
  // name.
  for (int i = 0; i < 4; i++)
    if (ok[i])
      if (FILE* f = open_readable(candidates[i])) {
        std::snprintf(opened, size_t(size), "%s", candidates[i]);
        return f;
      }
  for (int i = 0; i < 4; i++)
    if (ok[i])
      if (FILE* f = find_titled_position(candidates[i])) {
        // opened receives the name that was searched for, not that of the collection holding it.
        std::snprintf(opened, size_t(size), "%s", candidates[i]);
        return f;
      }
  return nullptr;
}

}  // namespace

int read_record_line(FILE* f, char* line, int size) {
  int r = read_text_line(f, line, size);
  // An empty line gives 1 like other text; only the end of reading gives 0.
  return r < 0 ? 0 : (r & LINE_BINARY) ? -1 : 1;
}

bool is_title_line(const char* line, const char* title) {
  if (line[0] != 'P') return false;
  const char* p = line + 1;
  while (*p == ' ' || *p == '\t') p++;
  // The title must match whole words from the start: "12" fits "P 12 mate" but not "P 123". An
  // empty title fits nothing.
  size_t n = std::strlen(title);
  if (n == 0 || std::strncmp(p, title, n) != 0) return false;
  return p[n] == 0 || p[n] == ' ' || p[n] == '\t';
}

FILE* find_titled_position(const char* path) {
  const char* title = file_part(path);
  if (!*title) return nullptr;
  if (FILE* f = search_title(open_readable(collection_file), title)) return f;
  char stem[POS_NAME_SIZE];
  std::snprintf(stem, sizeof stem, "%s", path);
  // The search starts at the file part, so a dot in a directory name is left alone.
  char* dot = std::strrchr(stem + (title - path), '.');
  if (dot) *dot = 0;
  // Shortens the stem by one trailing digit per round while the title stays whole: "mat12" is
  // looked for in the collections mat12, mat1 and mat, each with the three extensions. Cutting the
  // "t" then ends the loop.
  for (size_t len = std::strlen(stem); len > 0;) {
    for (const char* ext : {".pos", ".pst", ".tps"}) {
      char name[POS_NAME_SIZE];
      if (!copy_name(name, sizeof name, stem, ext)) continue;
      if (FILE* f = search_title(open_readable(name), title)) {
        std::snprintf(collection_file, sizeof collection_file, "%s", name);
        return f;
      }
    }
    char cut = stem[--len];
    stem[len] = 0;
    if (!std::isdigit(static_cast<unsigned char>(cut))) break;
  }
  return nullptr;
}

FILE* open_position_file(const char* n, char* opened, int size) {
  if (FILE* f = open_by_name(n, opened, size)) return f;
  // The name is tried as typed first; only one with backslashes gets a second round with slashes.
  if (!std::strchr(n, '\\')) return nullptr;
  char forward[POS_NAME_SIZE];
  std::snprintf(forward, sizeof forward, "%s", n);
  for (char* p = forward; *p; p++)
    if (*p == '\\') *p = '/';
  return open_by_name(forward, opened, size);
}

void take_position_label(const char* file_name) {
  char name[POS_NAME_SIZE], cmd[NAME_SIZE];
  std::snprintf(name, sizeof name, "%s", file_name);
  std::snprintf(cmd, sizeof cmd, "%s", cmd_file_name);
  for (char* p = name; *p; p++)
    if (*p == '\\') *p = '/';
  for (char* p = cmd; *p; p++)
    if (*p == '\\') *p = '/';
  // What the name shares with the command file's name is dropped, so "tests/a07.pos" next to
  // "tests/a.cmd" leaves "07.pos".
  size_t common = 0;
  while (name[common] && name[common] == cmd[common]) common++;
  const char* rest = name + common;
  const char* base = std::strrchr(rest, '/') ? std::strrchr(rest, '/') + 1 : rest;
  const char* dot = std::strrchr(base, '.');
  const char* end = dot ? dot : rest + std::strlen(rest);
  // A rest that starts with no digit gives a label but no number: "x0012.pos" shows as "  12" with
  // position_number -1.
  if (!std::isdigit(static_cast<unsigned char>(*rest))) {
    // Up to four characters before the extension; leading zeros show as blanks.
    const char* from = end - rest > 4 ? end - 4 : rest;
    int n = int(end - from);
    std::memcpy(position_label, from, size_t(n));
    position_label[n] = 0;
    for (int i = 0; i < n && position_label[i] == '0'; i++) position_label[i] = ' ';
    position_number = -1;
    return;
  }
  const char* digits = end;
  while (digits > rest && std::isdigit(static_cast<unsigned char>(digits[-1]))) digits--;
  // With no digits right before the extension, as in "7b.pos", the positions are simply counted
  // on, and the label stays as it was.
  if (digits == end) {
    position_number = position_number > 0 ? position_number + 1 : 1;
    return;
  }
  int number = 0;
  // The limit is tested before a digit is added, so 99998 can still grow to 999989, but the int
  // cannot overflow.
  for (const char* p = digits; p < end; p++) number = number < POSITION_NUMBER_LIMIT ? number * 10 + (*p - '0') : number;
  position_number = number;
  // The label takes the last four digits and keeps their zeros here: "00123" gives number 123 and
  // label "0123".
  const char* from = end - digits > 4 ? end - 4 : digits;
  std::snprintf(position_label, sizeof position_label, "%.*s", int(end - from), from);
}
