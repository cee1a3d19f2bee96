/*
 * Finds the endgame tables and readies them for probing. Paths come from the environment unless
 * already set; the cache is then allocated and handed to the tablebase code before a path is
 * registered. The bitbase count only tests which files open and raises the flags for the families
 * found.
 */
#include "setup/table_setup.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/data_files.h"
#include "base/display_hooks.h"
#include "base/log_streams.h"
#include "base/run_flags.h"
#include "system/files.h"
#include "tables/tbkit.h"

char ntb_path[TABLE_PATH_SIZE];
int ntbcacheMB;
char* ntbcache;

namespace {

// The lower-case name is consulted only when the upper-case one is unset; an upper-case variable
// set to empty text still wins.
const char* env_either(const char* upper, const char* lower) {
  const char* v = std::getenv(upper);
  return v ? v : std::getenv(lower);
}

// Counts the bitbase files of one kind for the squares a2 .. d7.
int count_bitbases(const char* kind) {
  int n = 0;
  char name[BBPATH_SIZE + 32];
  for (char file = 'a'; file <= 'd'; file++)
    for (char rank = '2'; rank <= '7'; rank++) {
      // Tries 4 * 6 = 24 names, such as "ktbkta2.bit", each directly behind bbpath.
      std::snprintf(name, sizeof name, "%s%s%c%c.bit", bbpath, kind, file, rank);
      if (FILE* f = open_file(name, "rb")) {
        n++;
        std::fclose(f);
      }
    }
  return n;
}

}  // namespace

void table_paths_from_environment() {
  if (!ntb_path[0]) {
    const char* p = env_either("NTBPATH", "ntbpath");
    if (p) {
      std::snprintf(ntb_path, sizeof ntb_path, "%s", p);
      // NTBCACHE counts only when the path came from the environment too, and a size already set
      // wins.
      if (ntbcacheMB <= 0) {
        const char* c = env_either("NTBCACHE", "ntbcache");
        ntbcacheMB = c ? std::atoi(c) : 1;
      }
    }
  }
  if (!bbpath[0]) {
    const char* b = env_either("BBPATH", "bbpath");
    std::snprintf(bbpath, sizeof bbpath, "%s", b ? b : "");
  }
}

void set_tb_cache() {
  tb_set_message_stream(logfile);
  if (ntbcacheMB <= 0) ntbcacheMB = 1;
  // Converting before the shift keeps 2048 MB and more from overflowing an int.
  size_t size = size_t(ntbcacheMB) << 20;
  std::free(ntbcache);
  ntbcache = static_cast<char*>(std::malloc(size));
  if (!ntbcache) {
    log_printf("malloc failed for ntbcache: %zu Bytes\n", size);
    // Makes the log line below report 0 MB.
    size = 0;
  } else if (!FTbSetCacheSize(ntbcache, size)) {
    log_printf("FTbSetCacheSize failed\n");
  }
  log_printf("NTB Cache %d MB\n", int(size >> 20));
  display_hooks.show_message("Initialisiere Nalimov-TBs");
}

int register_tb_path(const char* path) {
  int men = tb_register(path);
  log_printf("found %d-piece new TBs in %s\n", men, path);
  log_printf("use %d Bytes for Compression\n", tb_compression_bytes());
  return men;
}

void count_bitbase_files() {
  if (!bbpath[0]) {
    log_printf("no bbpath found\n");
    return;
  }
  size_t len = std::strlen(bbpath);
  // File names are appended without a separator, so one is added here if missing. It needs room
  // for itself and the closing zero.
  if (bbpath[len - 1] != '/' && bbpath[len - 1] != '\\' && len + 1 < sizeof bbpath) {
    bbpath[len] = '/';
    bbpath[len + 1] = 0;
  }
  n_ktbkt = count_bitbases("ktbkt");
  n_kdbkd = count_bitbases("kdbkd");
  n_kppkp = count_bitbases("kppkp");
  log_printf("%d KTBKT bitbase(s) found in the %s directory\n", n_ktbkt, bbpath);
  log_printf("%d KDBKD bitbase(s) found in the %s directory\n", n_kdbkd, bbpath);
  log_printf("%d KPPKP bitbase(s) found in the %s directory\n", n_kppkp, bbpath);
  // One flag serves both five-man families, so either is enough. The flags are only raised here,
  // never cleared.
  if (n_ktbkt || n_kdbkd) bb5_ok = 1;
  if (n_kppkp) bbp_ok = 1;
  if (uci_mode) {
    std::printf("info string %d KTBkt, %d KDBkd, %d KBBkb BitBases in %s gefunden\n", n_ktbkt, n_kdbkd, n_kppkp,
                bbpath);
    std::fflush(stdout);
  }
}
