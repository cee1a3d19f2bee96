/*
 * Prepares the process in a fixed sequence: the dump hook, the test switches, the computed tables,
 * then the two bitbase files. Both files are required, and a failed load is reported and ends the
 * process.
 */
#include "setup/engine_setup.h"

#include <cstdio>
#include <cstdlib>

#include "base/bitboard.h"
#include "base/log_streams.h"
#include "base/run_flags.h"
#include "base/test_switches.h"
#include "board/engine_tables.h"
#include "eval/material_table.h"
#include "search/search_dump.h"

void init_hashmuster() {
  // The board's fatal errors dump the search too (in every program, the worker included).
  fatal_dump = dump_search;
  // The dump hook is already set here, so a fatal error in the steps below can use it.
  read_test_switches();
  init_board_tables();
  init_bit_tables();
  init_matbal();

  if (!load_bitbase("kbk.bit", kbk_bits, KBK_RECORDS)) {
    std::printf("can't open kbk.bit\n");
    std::fflush(stdout);
    if (logfile) std::fprintf(logfile, "can't open kbk.bit, EXIT\n");
    std::exit(-1);
  }
  if (!load_bitbase("kbkb.bit", kbkb_bits, KBKB_RECORDS)) {
    std::printf("can't open kbkb.bit\n");
    if (logfile) std::fprintf(logfile, "can't open kbkb.bit, EXIT\n");
    if (uci_mode) std::printf("info string can't open kbkb.bit\n");
    std::fflush(stdout);
    std::exit(-1);
  }
  if (logfile) {
    // The sizes are written-out numbers; a change to a record's layout must be repeated here.
    std::fprintf(logfile, "HASH_ENTRY %d, PEHASH_ENTRY %d\n", 16, 32);
    std::fprintf(logfile, "MATBALHASH %d, MATBALKEY %d, MHASH_UNION %d, MHASH_ENTRY %d, MATBAL %d\n", 4, 4, 4, 16,
                 12);
  }
}
