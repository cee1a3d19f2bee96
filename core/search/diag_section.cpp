/*
 * Shares search progress between processes through a named memory section with one record per
 * process. The process with smp_index 0 creates the section and the others attach under the same
 * name, built from ParentPid, so creation must come first. Words are stored and loaded as relaxed
 * atomics: each is whole, but the words of one record may stem from different moments.
 */
#include "search/diag_section.h"

#include <atomic>
#include <bit>
#include <cstdio>
#include <cstdlib>

#include "base/log_streams.h"
#include "board/board.h"
#include "board/search_data.h"
#include "search/hash_table.h"
#include "system/shared_memory.h"

static_assert(std::endian::native == std::endian::little, "the section's words are little-endian");

DIAG_RECORD* diag_view;
int swsmppv = 1;

namespace {

SHARED_SECTION section;
// Bounds the record indexes used on diag_view; 0 while nothing is mapped.
int mapped_records;

void diag_name(int pid, char out[64]) { std::snprintf(out, 64, "MirkolSMPdiag%d", pid); }

// Shared words have 32 bits: a count of 3000000000 is stored as 2147483647, a negative one as 0.
int32_t saturated(int64_t v) { return v < 0 ? 0 : v > INT32_MAX ? INT32_MAX : int32_t(v); }

void store(int32_t& word, int32_t v) { std::atomic_ref<int32_t>(word).store(v, std::memory_order_relaxed); }

int64_t sum_word(int nprocs, int word) {
  if (!diag_view || nprocs <= 0) return 0;
  if (nprocs > mapped_records) nprocs = mapped_records;
  int64_t sum = 0;
  for (int i = 0; i < nprocs; i++) sum += diag_word(&diag_view[i], word);
  return sum;
}

}  // namespace

int32_t diag_word(const DIAG_RECORD* r, int word) {
  if (word < 0 || word >= DIAG_WORDS) return 0;
  // The record is read as an array starting at nodes, so word 0 is nodes; sum_diag_filled relies
  // on filled being word 1.
  const int32_t* w = &r->nodes + word;
  return std::atomic_ref<int32_t>(*const_cast<int32_t*>(w)).load(std::memory_order_relaxed);
}

DIAG_RECORD* map_diag_section(int nprocs) {
  if (diag_view) return diag_view;
  if (nprocs < 1 || nprocs > DIAG_PROCESSES) nprocs = DIAG_PROCESSES;
  char name[64];
  diag_name(ParentPid, name);
  size_t size = size_t(nprocs) * sizeof(DIAG_RECORD);
  int err = 0, r;
  if (smp_index == 0) {
    section_remove_name(name);  // left by an earlier process with our process id
    r = section_create(name, size, &section, &err);
  } else {
    r = section_attach(name, size, &section, &err);
  }
  if (r != SECTION_OK) {
    log_printf(r == SECTION_MAP_FAILED ? "Error CreateView %d\n" : "Error CreateFileMapping %d\n", err);
    // A failure ends the process instead of returning to the caller.
    std::exit(-1);
  }
  mapped_records = nprocs;
  diag_view = static_cast<DIAG_RECORD*>(section.view);
  return diag_view;
}

void unmap_diag_section() {
  if (!diag_view) return;
  section_close(&section);
  // Clearing the pointer lets map_diag_section map again; until then sums and writes return 0.
  diag_view = nullptr;
  mapped_records = 0;
}

int write_diag_record(int index) {
  if (!diag_view || index < 0 || index >= mapped_records) return 0;
  DIAG_RECORD& r = diag_view[index];
  store(r.nodes, saturated(nodes));
  store(r.filled, saturated(FS));
  store(r.iteration, iteration);
  store(r.root_moves, nmoves[0]);
  store(r.ply, jntk);
  // Plies 0 to jntk give jntk + 1 moves, cut to DIAG_MOVES. Slots from n on keep older values, so
  // a reader needs ply to tell which are current.
  int n = jntk + 1 < DIAG_MOVES ? jntk + 1 : DIAG_MOVES;
  for (int k = 0; k < n; k++) {
    int i = mvi[k];
    // An index outside movelist is stored as move 0.
    store(r.moves[k], i >= 0 && i < MOVELIST_SIZE ? int32_t(movelist[i]) : 0);
  }
  return n;
}

int64_t sum_diag_nodes(int nprocs) { return sum_word(nprocs, 0); }
int64_t sum_diag_filled(int nprocs) { return sum_word(nprocs, 1); }

namespace {
// This process's own count, exact past 2^31, and the other records' words.
int64_t own_and_others(int64_t own, int word) {
  if (smp_processes < 2 || !diag_view) return own;
  // Refreshes this process's record for other readers; the sum below takes own directly.
  write_diag_record(smp_index);
  int64_t sum = own;
  for (int i = 0; i < smp_processes && i < mapped_records; i++)
    if (i != smp_index) sum += diag_word(&diag_view[i], word);
  return sum;
}
}  // namespace

int64_t all_search_nodes() { return own_and_others(nodes, 0); }
int64_t all_filled_slots() { return own_and_others(FS, 1); }

// Independent of diag_view: the mapping goes to the caller's *out, which unmap_diag_section does
// not close.
int open_diag_readonly(int pid, SHARED_SECTION* out, int* err) {
  char name[64];
  diag_name(pid, name);
  return section_open_readonly(name, DIAG_PROCESSES * sizeof(DIAG_RECORD), out, err);
}
