/*
 * Finds data files under the name as given and, failing that, in the program's directory.
 * set_program_path fills program_dir, from which fopen_dir and stat_dir build their second path
 * through join_dir. Until it has run, program_dir is empty and just the plain name is tried.
 */
#include "base/data_files.h"

#include <cctype>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "base/log_streams.h"
#include "system/program_path.h"

char program_dir[PROGRAM_DIR_SIZE];
char program_name[PROGRAM_DIR_SIZE];

namespace {

// program_dir + name into path; false when there is no directory or the path is too long.
bool join_dir(const char* name, char (&path)[DATA_PATH_SIZE]) {
  if (!program_dir[0]) return false;
  // snprintf returns the length the whole text needs, so a result of DATA_PATH_SIZE or more means
  // the path was cut and must not be used.
  int n = std::snprintf(path, sizeof path, "%s%s", program_dir, name);
  return n > 0 && n < DATA_PATH_SIZE;
}

int stat_file(const char* name, FILE_STAT* st) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path p(name);
  if (!fs::is_regular_file(p, ec) && !fs::is_directory(p, ec)) return -1;
  auto mtime = fs::last_write_time(p, ec);
  if (ec) return -1;
  auto sys = std::chrono::file_clock::to_sys(mtime);
  st->mtime = std::chrono::floor<std::chrono::seconds>(sys).time_since_epoch().count();
  st->mtime_ns = std::chrono::duration_cast<std::chrono::nanoseconds>(sys.time_since_epoch()).count();
  st->size = fs::is_regular_file(p, ec) ? int64_t(fs::file_size(p, ec)) : 0;
  return ec ? -1 : 0;
}

}  // namespace

FILE* fopen_dir(const char* name, const char* mode) {
  if (!name) return nullptr;
  // With a mode that creates files, this normally succeeds in the current directory; program_dir
  // comes into play just when it fails.
  if (FILE* f = std::fopen(name, mode)) return f;
  char path[DATA_PATH_SIZE];
  if (!join_dir(name, path)) return nullptr;
  return std::fopen(path, mode);
}

int stat_dir(const char* name, FILE_STAT* st) {
  if (!name) return -1;
  if (stat_file(name, st) == 0) return 0;
  char path[DATA_PATH_SIZE];
  if (!join_dir(name, path)) return -1;
  int r = stat_file(path, st);
  log_printf("stat %s retval= %d\n", path, r);
  return r;
}

void set_program_path(const char* argv0) {
  char path[PROGRAM_DIR_SIZE];
  own_program_path(argv0, path, sizeof path);
  const char* sep = std::strrchr(path, '/');
  if (!sep) sep = std::strrchr(path, '\\');
  const char* file = sep ? sep + 1 : path;
  // The separator stays in program_dir because join_dir puts the name straight behind it:
  // "/opt/m/mirk.exe" gives "/opt/m/" and "MIRK". Without a separator, program_dir becomes empty.
  std::snprintf(program_dir, sizeof program_dir, "%.*s", int(file - path), path);
  std::snprintf(program_name, sizeof program_name, "%s", file);
  if (char* dot = std::strchr(program_name, '.')) *dot = 0;
  for (char* p = program_name; *p; p++) *p = char(std::toupper(static_cast<unsigned char>(*p)));
}
