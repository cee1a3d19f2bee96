// The diag section "MirkolSMPdiag%d" (%d: the engine's process id): one record per search
// process with the state of its search. The engine sums the records for its info lines, the
// viewer prints them. Each record has one writer; words are read and written one at a time.
#pragma once

#include <cstdint>

struct SHARED_SECTION;

constexpr int DIAG_PROCESSES = 2;  // records in the section: 0 the engine, 1 the worker
constexpr int DIAG_MOVES = 12;     // moves of plies 0 .. 11
constexpr int DIAG_WORDS = 17;     // words of a record, in the order of its fields
enum : int { DIAG_NODES = 0, DIAG_FILLED = 1, DIAG_ITERATION = 2, DIAG_ROOT_MOVES = 3, DIAG_PLY = 4, DIAG_LINE = 5 };

struct DIAG_RECORD {
  int32_t nodes;              // nodes of the current search, at most 2^31 - 1
  int32_t filled;             // hash slots filled for the first time, at most 2^31 - 1
  int32_t iteration;          // current iteration
  int32_t root_moves;         // root moves searched in this iteration
  int32_t ply;                // current search ply
  int32_t moves[DIAG_MOVES];  // the move tried at each ply from the root
};
static_assert(sizeof(DIAG_RECORD) == DIAG_WORDS * 4, "a diag record is 17 words");

extern DIAG_RECORD* diag_view;  // this process's view, null until mapped
extern int swsmppv;             // switch swsmppv: the search lines of both processes are kept up

// Creates the section (the engine: a new zeroed object, an old one of our process id removed
// first) or opens the existing one (the worker), for nprocs records; ends the process with
// exit code -1 after "Error CreateFileMapping %d" or "Error CreateView %d" in the log.
DIAG_RECORD* map_diag_section(int nprocs);
// Unmaps the view (the creator also removes the name); again does nothing.
void unmap_diag_section();
// Fills record index from the search state; the number of moves written.
int write_diag_record(int index);
// Sums of the node and of the filled-slot words of records 0 .. nprocs - 1; 0 without a view.
int64_t sum_diag_nodes(int nprocs);
int64_t sum_diag_filled(int nprocs);
// Node count and filled slots of all search processes: this process's own counts, plus the
// other records' words while two processes run (this process's record is brought up to date).
int64_t all_search_nodes();
int64_t all_filled_slots();
// One word of a record (0 .. 16), read as the writer may be changing it.
int32_t diag_word(const DIAG_RECORD* r, int word);
// The viewer's read-only view of the section of process pid: a SECTION_* code, the system's
// error in *err. Nothing is ever written through it.
int open_diag_readonly(int pid, SHARED_SECTION* out, int* err);
