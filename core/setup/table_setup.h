// The tablebase and bitbase set-up of a search process: where the files are, what was found.
#pragma once

#include "tables/bitbase_probe.h"  // bbpath and the bitbase counts
#include "tables/tb_probe.h"       // tb_men, tb_use

constexpr int TABLE_PATH_SIZE = 1024;

extern char ntb_path[TABLE_PATH_SIZE];  // tablebase directory list
extern int ntbcacheMB;                  // tablebase cache in MB
extern char* ntbcache;                  // the cache buffer

// Takes NTBPATH (with NTBCACHE, else 1 MB) and BBPATH from the environment, either case, where
// ntb_path and bbpath are still empty.
void table_paths_from_environment();
// Sets up the tablebase cache of ntbcacheMB (at least 1) for the next registration.
void set_tb_cache();
// Registers the tablebases of a directory list and logs what was found; the largest men count.
int register_tb_path(const char* path);
// Counts and logs the bitbase files in bbpath and sets bb5_ok and bbp_ok.
void count_bitbase_files();
