/*
 * Creates, maps and removes POSIX shared memory, keeping the names this process created in a
 * static table. A creator calls section_create, other processes attach by name and size, and each
 * ends with section_close. The table lets section_remove_own_names clean up without the
 * SHARED_SECTION objects. Names left by dead processes are found by scanning the directory for a
 * process id in the name.
 */
#include "system/shared_memory.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

constexpr int MAX_OWN = 8;
// An entry whose first byte is 0 is free.
char own_names[MAX_OWN][64];

// POSIX names begin with a slash.
void posix_name(const char* name, char out[80]) { std::snprintf(out, 80, "/%.70s", name); }

void remember(const char* name) {
  for (auto& n : own_names)
    if (!n[0]) {
      std::snprintf(n, sizeof n, "%s", name);
      return;
    }
}

void forget(const char* name) {
  for (auto& n : own_names)
    if (std::strcmp(n, name) == 0) n[0] = 0;
}

// Takes over fd and closes it on success and failure alike; a mapping stays valid without its
// descriptor.
int map_fd(int fd, size_t size, SHARED_SECTION* out, int* errno_out, int prot = PROT_READ | PROT_WRITE) {
  void* v = mmap(nullptr, size, prot, MAP_SHARED, fd, 0);
  // Saved before close, which may overwrite errno.
  int err = errno;
  close(fd);
  if (v == MAP_FAILED) {
    if (errno_out) *errno_out = err;
    return SECTION_FAILED;
  }
  out->view = v;
  out->size = size;
  return SECTION_OK;
}

}  // namespace

int section_create(const char* name, size_t size, SHARED_SECTION* out, int* errno_out) {
  char pn[80];
  posix_name(name, pn);
  // O_EXCL makes creation atomic: of two processes racing for one name, only one succeeds.
  int fd = shm_open(pn, O_RDWR | O_CREAT | O_EXCL, 0600);
  if (fd < 0) {
    if (errno_out) *errno_out = errno;
    return errno == EEXIST ? SECTION_EXISTS : SECTION_FAILED;
  }
  // A new object has length 0; growing it supplies the zero-filled bytes.
  if (ftruncate(fd, off_t(size)) != 0) {
    if (errno_out) *errno_out = errno;
    close(fd);
    // Without this the name would stay behind and later creations would report SECTION_EXISTS.
    shm_unlink(pn);
    return SECTION_FAILED;
  }
  int r = map_fd(fd, size, out, errno_out);
  if (r != SECTION_OK) {
    shm_unlink(pn);
    return r;
  }
  out->owner = true;
  std::snprintf(out->name, sizeof out->name, "%s", name);
  remember(name);
  return SECTION_OK;
}

int section_create_private(size_t size, SHARED_SECTION* out, int* errno_out) {
  void* v = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (v == MAP_FAILED) {
    if (errno_out) *errno_out = errno;
    return SECTION_FAILED;
  }
  *out = SHARED_SECTION{};
  out->view = v;
  out->size = size;
  return SECTION_OK;
}

namespace {

// Opens an existing section and maps it when its size is the one asked for: a shorter object
// would fault at the first access past its end.
int open_existing(const char* name, size_t size, SHARED_SECTION* out, int* errno_out, bool writable) {
  char pn[80];
  posix_name(name, pn);
  int fd = shm_open(pn, writable ? O_RDWR : O_RDONLY, 0);
  if (fd < 0) {
    if (errno_out) *errno_out = errno;
    return SECTION_FAILED;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || st.st_size != off_t(size)) {
    // fstat may have succeeded with another size, leaving no errno of its own to report.
    if (errno_out) *errno_out = EINVAL;
    close(fd);
    return SECTION_MAP_FAILED;
  }
  if (map_fd(fd, size, out, errno_out, writable ? PROT_READ | PROT_WRITE : PROT_READ) != SECTION_OK)
    return SECTION_MAP_FAILED;
  out->owner = false;
  std::snprintf(out->name, sizeof out->name, "%s", name);
  return SECTION_OK;
}

}  // namespace

int section_attach(const char* name, size_t size, SHARED_SECTION* out, int* errno_out) {
  return open_existing(name, size, out, errno_out, true);
}

int section_open_readonly(const char* name, size_t size, SHARED_SECTION* out, int* errno_out) {
  return open_existing(name, size, out, errno_out, false);
}

// The struct is reset at the end, so closing it again does nothing. Private and attached sections
// have owner false, so no name is removed for them. Removing a name leaves other processes'
// existing mappings usable.
bool section_close(SHARED_SECTION* s) {
  bool ok = true;
  if (s->view) ok = munmap(s->view, s->size) == 0;
  if (s->owner) {
    section_remove_name(s->name);
    forget(s->name);
  }
  *s = SHARED_SECTION{};
  return ok;
}

void section_remove_name(const char* name) {
  char pn[80];
  posix_name(name, pn);
  shm_unlink(pn);
}

void section_remove_own_names() {
  for (auto& n : own_names)
    if (n[0]) {
      section_remove_name(n);
      n[0] = 0;
    }
}

void section_remove_orphans(const char* prefix) {
  DIR* d = opendir("/dev/shm");
  if (!d) return;
  size_t plen = std::strlen(prefix);
  while (struct dirent* e = readdir(d)) {
    const char* n = e->d_name;
    // With the prefix "eng_", "eng_1234" goes on with pid 1234, while "eng_" alone is skipped.
    if (std::strncmp(n, prefix, plen) != 0 || !n[plen]) continue;
    const char* p = n + plen;
    long pid = 0;
    // Reading stops once pid reaches 100000000, so it stays below 1000000000 and cannot overflow.
    // In a ten-digit id such as 1234567890 the last digit is left over, and the next test rejects
    // the name.
    for (; *p >= '0' && *p <= '9' && pid < 100000000; p++) pid = pid * 10 + (*p - '0');
    if (*p || pid <= 0) continue;
    struct stat st;
    if (fstatat(dirfd(d), n, &st, AT_SYMLINK_NOFOLLOW) != 0 || st.st_uid != getuid()) continue;
    // Signal 0 only tests for existence. Any error but ESRCH, such as EPERM, means the process may
    // be alive, so its section is kept.
    if (kill(pid_t(pid), 0) == 0 || errno != ESRCH) continue;
    section_remove_name(n);
  }
  closedir(d);
}
