// The transposition table in the shared section "MirkolHash%d", with the stop word in its header.
#pragma once

#include <csignal>
#include <cstdint>

#include "base/hash_entry.h"
#include "base/types.h"

extern int ParentPid;          // process id of the main program, names the section
extern int hashsize_idx;       // chosen size index, -1 none
extern int hashsize_preset;    // index Hashsize takes without asking, -1 ask
extern int probes;             // slots examined per probe, 1..8
extern uint32_t hashmask;
extern int hash_on;            // a table exists
extern uint8_t hashage;
extern long hash_tried, hash_found, FS;
extern HASH_ENTRY* hash_lite;  // White to move
extern HASH_ENTRY* hash_dark;  // Black to move

// Asks the size index and the probe count at the console; null: index 0 and 4 probes.
extern void (*hash_size_question)(int* index, int* probe_count);

// Gives an edition's own table what the two tables left of the budget (KB); null: none.
extern void (*hash_config_extra)(int64_t kb_left);
// Splits a budget in KB between this table and the pawn hash and creates both.
void HashConfig(int kb_avail);
// Creates (or, in the worker, attaches) the section and clears both tables; 1 on success.
int Hashsize();
// Probes the node at ply jntk; 1 when the entry finishes the node (value in bestv).
int probe_hash();
// Stores the finished node of ply row.
void store_hash(int row);
int get_hash_move(int* move, int* value, int* flags);
int get_hash_value(int* value);
// Releases the section (and the pawn hash).
void free_hashtabs();
// Releases the two tables when hashing is switched off.
void free_hash();
// Clears both tables.
void clear_hash();
void hash_stats();
// The stop word in the section's header; without a section a private word. It holds the number
// of the last search the engine stopped: the worker's search k stops once the word reaches k.
uint32_t read_stop_word();
void write_stop_word(uint32_t v);
extern uint32_t analysis_number;  // searches the engine asked the worker for, or the worker began
extern volatile std::sig_atomic_t worker_ending;  // the worker's parent ended: stop at once
// The engine stops every worker search asked for so far.
void stop_analysis();
// In a worker: its search must stop (stopped by the engine, or the engine is gone).
bool stop_requested();
extern int hash_config_kb;        // the budget in KB that built the current table
// Entry count of the chosen size, 0 without a table.
uint32_t hash_entries();
// Address of the slot that a key selects in the table of a side (tests and the dump).
HASH_ENTRY* hash_slot(int side, uint32_t key_lo, int i);
