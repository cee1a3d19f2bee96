/*
 * Carries root results from one run to the next in a file of fixed-size records that only grows.
 * write_learn appends the current root position with its best value, move and depth. read_learn
 * empties the tables and then plants the records as ordinary entries, so later probes use them
 * like results of the search itself. Values in the file are on the shared scale and are converted
 * on both ways.
 */
#include "search/learn_file.h"

#include <cstdint>
#include <cstdio>

#include "base/data_files.h"
#include "base/game_record.h"
#include "base/little_endian.h"
#include "base/log_streams.h"
#include "base/move_text.h"
#include "base/value_text.h"
#include "board/board.h"
#include "board/search_data.h"
#include "eval/pawn_hash.h"
#include "search/hash_table.h"
#include "system/files.h"

int swlearn = 1;
const char learn_file_name[] = "mirkol.lrn";

namespace {

// The default for both hooks, so they can be called without a null test.
void no_worker() {}

// Assembles the word byte by byte, low byte first, whatever the machine's order: bytes 0x34 0x12
// give 0x1234.
uint16_t get16(const unsigned char* b) { return uint16_t(b[0] | b[1] << 8); }
void put16(unsigned char* b, uint16_t v) { b[0] = uint8_t(v), b[1] = uint8_t(v >> 8); }

// One record of the learning file.
struct LEARN_RECORD {
  uint32_t key_lo, key_hi, lock_base, move;
  uint16_t key_word;  // key_lo >> 16
  int16_t value;
  uint8_t age;
  int8_t depth;
  uint8_t flags;      // bound 0 + castling rights x 4
  uint8_t ep;
  uint32_t side;
};

LEARN_RECORD decode(const unsigned char* b) {
  return {get32(b), get32(b + 4), get32(b + 8), get32(b + 12), get16(b + 16), int16_t(get16(b + 18)),
          b[20], int8_t(b[21]), b[22], b[23], get32(b + 24)};
}

// Puts one record into the first slot of its run when that slot holds a shallower entry.
void load_record(const LEARN_RECORD& r) {
  // Only the first slot of the run is considered, and the table must exist, which read_learn
  // checks beforehand.
  HASH_ENTRY* slot = hash_slot(int(r.side), r.key_lo, 0);
  char val[VALUE_TEXT_SIZE];
  valstr_buf(r.value, val);
  // A cleared slot has depth 0, so records of depth 0 or less are not taken. Of several records
  // for one slot the deepest stays, and the earlier one on a tie.
  if (slot->depth < r.depth) {
    // Rebuilds the locks the way store_hash does, from the value already converted to this
    // edition's scale, so that a probe accepts the entry.
    slot->lock1 = r.lock_base ^ r.move;
    slot->move = r.move;
    slot->lock2 = uint16_t(r.key_word ^ uint16_t(r.value));
    slot->value = r.value;
    slot->age = r.age;
    slot->depth = r.depth;
    slot->flags = r.flags;
    slot->ep = r.ep;
    log_printf("read_learn: dpt= %d, lock= %8.8lx, val= %s, mov= %s, enpas= %d, cas= %d, side= %d, %8.8lx %8.8lx\n",
               r.depth, (unsigned long)slot->lock1, val, move_str(r.move), r.ep, r.flags >> 2, int(r.side),
               (unsigned long)r.key_lo, (unsigned long)r.key_hi);
  } else {
    log_printf("not r_learn: dpt= %d <= htdpth %d , val= %s, mov= %s, side= %d, %8.8lx %8.8lx\n", r.depth,
               slot->depth, val, move_str(r.move), int(r.side), (unsigned long)r.key_lo, (unsigned long)r.key_hi);
  }
}

// The learning file where read_learn finds it: under its plain name, else in the program
// directory; a new file gets the plain name.
void learn_path(char (&path)[DATA_PATH_SIZE]) {
  std::snprintf(path, sizeof path, "%s", learn_file_name);
  if (file_exists(path)) return;
  char in_dir[DATA_PATH_SIZE];
  int n = std::snprintf(in_dir, sizeof in_dir, "%s%s", program_dir, learn_file_name);
  // A path that was cut off by the buffer is not used; the plain name then stays.
  if (program_dir[0] && n > 0 && n < DATA_PATH_SIZE && file_exists(in_dir)) std::snprintf(path, sizeof path, "%s", in_dir);
}

}  // namespace

void (*send_ihsh_hook)() = no_worker;
void (*clear_edition_tables)() = no_worker;

void clear_shared_table() {
  // Without a table the hook is not called either.
  if (!hash_on) return;
  clear_hash();
  log_printf("Cleared Hashtable Hashsize : %ld, %d Probes\n", long(hash_entries()), probes);
  FS = hash_found = hash_tried = 0;
  send_ihsh_hook();
}

void read_learn() {
  // 1. The main table.
  clear_shared_table();
  // 2. The learning file, into a table that exists.
  if (swlearn && hash_on && hash_lite && hash_dark) {
    if (FILE* f = fopen_dir(learn_file_name, "rb")) {
      unsigned char b[LEARN_RECORD_BYTES];
      // Reading ends at the first incomplete record, so a cut-off tail is ignored.
      for (long n = 0; std::fread(b, 1, sizeof b, f) == sizeof b; n++) {
        LEARN_RECORD r = decode(b);
        // A side must be 0 or 1 to select a table, and store_hash does not produce -32768. Such a
        // record is skipped and the reading goes on with the next.
        if (r.side > 1 || r.value == -32768) {
          log_printf("read_learn: bad record %ld\n", n);
          continue;
        }
        // The conversion has to come before load_record, because the value becomes part of the
        // lock.
        r.value = int16_t(value_from_shared_scale(r.value));
        load_record(r);
      }
      std::fclose(f);
    }
  }
  // 3. The pawn hash.
  if (phash_on) {
    clear_pawnhash();
    log_printf("Initialized PawnHashsize : %ld\n", long(phashmask) + 1);
    phash_tried = phash_found = 0;
  }
  clear_edition_tables();
}

int write_learn(int index) {
  const NODE_REC& root = node_stack[0];
  // Limits the value to the range -ZV to ZV before it is scaled and narrowed to 16 bits.
  int value = bestv[0] > ZV ? ZV : bestv[0] < -ZV ? -ZV : bestv[0];
  // Removes two marks from the list entry so that they reach neither the file nor, later, the
  // lock.
  MOVE move = movelist[index] & ~(MV_TRIED | MV_BAD);
  // The side to move changes with each ply, so an odd ply flips it back to the root's side: side 1
  // at ply 3 gives 0.
  int side = jntm ^ (jntk & 1);
  unsigned char b[LEARN_RECORD_BYTES] = {};
  put32(b, root.key_lo);
  put32(b + 4, root.key_hi);
  // The upper key is written a second time as the lock base, which load_record XORs with the move.
  put32(b + 8, root.key_hi);
  put32(b + 12, move);
  put16(b + 16, uint16_t(root.key_lo >> 16));
  put16(b + 18, uint16_t(int16_t(value_to_shared_scale(value))));
  b[20] = uint8_t(zugnr);
  b[21] = uint8_t(int8_t(iteration));
  // Same layout as an entry's flags: rights 3 are stored as 12 with a bound of 0.
  b[22] = uint8_t(BOUND_EXACT | root.castling << 2);
  b[23] = uint8_t(epsq[0]);
  put32(b + 24, uint32_t(side));
  char path[DATA_PATH_SIZE];
  learn_path(path);
  // One write on a file opened for appending: two engines in one directory never mix records.
  int r = append_to_file(path, b, sizeof b);
  char val[VALUE_TEXT_SIZE];
  valstr_buf(value, val);
  log_printf("write_learn: dpt= %d, lock= %8.8lx, val= %s, mov= %s, enpas= %d, cas= %d, side= %d, %8.8lx %8.8lx\n",
             iteration, (unsigned long)root.key_hi, val, move_str(move), epsq[0], root.castling, side,
             (unsigned long)root.key_lo, (unsigned long)root.key_hi);
  return r;
}

void init_history() {
  // Gives all counters the same start value, so nothing from earlier searches remains.
  for (auto& side : history)
    for (auto& from : side)
      for (auto& h : from) h = 8;
}
