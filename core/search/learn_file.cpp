#include "search/learn_file.h"

#include "base/log_streams.h"
#include "board/search_data.h"
#include "eval/pawn_hash.h"
#include "search/hash_table.h"

int swlearn = 1;

void read_learn() {
  if (hash_on) {
    clear_hash();
    log_printf("Cleared Hashtable Hashsize : %ld, %d Probes\n", long(hash_entries()), probes);
    FS = hash_found = hash_tried = 0;
    if (send_ihsh_hook) send_ihsh_hook();
  }
  if (phash_on) {
    clear_pawnhash();
    log_printf("Initialized PawnHashsize : %ld\n", long(phashmask) + 1);
    phash_tried = phash_found = 0;
  }
}

int write_learn(int) { return 0; }

void init_history() {
  for (auto& side : history)
    for (auto& from : side)
      for (auto& h : from) h = 8;
}
