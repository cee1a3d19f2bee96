/*
 * Holds the engine to one search process: starting resets the process count, and no call here
 * passes anything on.
 */
#include "worker_link.h"

#include "base/log_streams.h"
#include "board/search_data.h"
#include "run_mode.h"

int worker_resync;

void start_worker(int hash_kb) {
  auto_hash = 0;
  if (smp_processes > 1) {
    log_printf("start_worker(%d KB): no worker, one search process\n", hash_kb);
    smp_processes = 1;
  }
}

void sync_worker() { worker_resync = 0; }

void stop_worker() {}

void send_fhsh() {}

void send_rhsh(int) {}
