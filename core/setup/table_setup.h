// The tablebase and bitbase set-up of a search process: where the files are, what was found.
#pragma once

constexpr int TABLE_PATH_SIZE = 1024;

extern char ntb_path[TABLE_PATH_SIZE];  // tablebase directory list
extern int ntbcacheMB;                  // tablebase cache in MB
extern char* ntbcache;                  // the cache buffer
extern int tb_men;                      // largest number of men of the registered tablebases
extern int tb_use;                      // tablebases usable
extern char bbpath[TABLE_PATH_SIZE];    // bitbase directory, ending in a separator once counted
extern int n_ktbkt, n_kdbkd, n_kppkp;   // bitbase files found of each kind
extern int bb5_ok;                      // KRPKR or KQPKQ bitbases present
extern int bbp_ok;                      // KPPKP bitbases present

// Takes NTBPATH (with NTBCACHE, else 1 MB) and BBPATH from the environment, either case, where
// ntb_path and bbpath are still empty.
void table_paths_from_environment();
// Sets up the tablebase cache of ntbcacheMB (at least 1) for the next registration.
void set_tb_cache();
// Registers the tablebases of a directory list and logs what was found; the largest men count.
int register_tb_path(const char* path);
// Counts and logs the bitbase files in bbpath and sets bb5_ok and bbp_ok.
void count_bitbase_files();
