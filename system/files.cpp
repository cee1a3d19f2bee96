/*
 * Wraps stdio and POSIX file calls so that several of them accept NUL where a path is expected.
 * open_file and append_to_file turn that name into /dev/null, while file_exists and delete_file
 * answer false for it without touching the disk. copy_file opens both of its ends through
 * open_file. The two line readers consume an overlong line up to its end, so the next call starts
 * on a fresh line.
 */
#include "system/files.h"

#include <cstring>
#include <strings.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool is_null_device(const char* name) { return name && strcasecmp(name, "NUL") == 0; }

const char* file_part(const char* name) {
  const char* slash = std::strrchr(name, '/');
  const char* back = std::strrchr(name, '\\');
  if (back && (!slash || back > slash)) slash = back;
  return slash ? slash + 1 : name;
}

FILE* open_file(const char* name, const char* mode) {
  if (!name || !mode) return nullptr;
  char m[16];
  // A mode of "rb" becomes "rbe"; at most 8 characters of it are kept, so the result fits m.
  std::snprintf(m, sizeof m, "%.8se", mode);  // close-on-exec: no started program inherits it
  return std::fopen(is_null_device(name) ? "/dev/null" : name, m);
}

bool delete_file(const char* name) { return !is_null_device(name) && std::remove(name) == 0; }

void hold_stdout() { flockfile(stdout); }

bool file_exists(const char* name) {
  struct stat st;
  return name && !is_null_device(name) && stat(name, &st) == 0;
}

bool copy_file(const char* from, const char* to) {
  // The source is opened first, so a missing one leaves the target untruncated.
  FILE* in = open_file(from, "rb");
  if (!in) return false;
  FILE* out = open_file(to, "wb");
  if (!out) {
    std::fclose(in);
    return false;
  }
  char buf[8192];
  bool ok = true;
  size_t n;
  while (ok && (n = std::fread(buf, 1, sizeof buf, in)) > 0) ok = std::fwrite(buf, 1, n, out) == n;
  // fread returns 0 both at the end and on an error; only ferror tells them apart.
  if (std::ferror(in)) ok = false;
  std::fclose(in);
  // Closing writes out what stdio still buffers, so a full disk may show only here.
  if (std::fclose(out) != 0) ok = false;
  return ok;
}

bool replace_file(const char* from, const char* to) { return std::rename(from, to) == 0; }

bool read_bounded_line(FILE* f, char* out, int size, int* length) {
  int len = 0, c;
  bool any = false;
  while ((c = std::getc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (len < size - 1) out[len++] = char(c);
  }
  // An empty line has set any, so it returns true with length 0.
  if (!any) return false;
  while (len > 0 && out[len - 1] == '\r') len--;
  if (size > 0) out[len] = 0;
  if (length) *length = len;
  return true;
}

int append_to_file(const char* name, const void* data, int size) {
  if (!name || size < 0) return -1;
  int fd = open(is_null_device(name) ? "/dev/null" : name, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) return -1;
  ssize_t n = write(fd, data, size_t(size));
  int closed = close(fd);
  return n == size && closed == 0 ? 0 : -1;
}

bool same_file(FILE* f, const char* name) {
  struct stat a, b;
  if (!f || !name || fstat(fileno(f), &a) != 0 || stat(name, &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

FILE* open_readable(const char* name) {
  FILE* f = name ? std::fopen(name, "r") : nullptr;
  if (!f) return nullptr;
  // fopen succeeds on a directory and only reading fails, so one byte is read as a test and pushed
  // back.
  int c = std::getc(f);
  if (std::ferror(f)) {
    std::fclose(f);
    return nullptr;
  }
  if (c != EOF) std::ungetc(c, f);
  else std::rewind(f);
  return f;
}

int read_text_line(FILE* f, char* out, int size) {
  int len = 0, c, flags = 0;
  bool any = false;
  while ((c = std::getc(f)) != EOF) {
    any = true;
    if (c == '\n') break;
    if (c == 0 || (c < 0x20 && c != '\t' && c != '\r' && c != '\f' && c != 0x1a)) flags |= LINE_BINARY;
    if (len < size - 1) out[len++] = char(c);
    else flags |= LINE_CUT;
  }
  // With size 4, "ab\r\n" gives "ab", but "ab\rcd" keeps "ab\r", since that CR did not end the
  // line.
  if (len > 0 && out[len - 1] == '\r' && !(flags & LINE_CUT)) len--;
  if (size > 0) out[len] = 0;
  return any ? flags : -1;
}
