// Endgame tablebase kit: registration, table look-up and probing of up to five men.
// Backed by the Gaviota tablebases; the index routine and the scores are our own.
//
// Square lists are 16 ints per side: pawns (3 slots), knights (3), bishops (3), rooks (3),
// queens (3), king (1). Piece counters are 10 ints: White's P N B R Q, then Black's.
// Scores: a win in n moves for the side to move is 32767 - n, a loss in n moves
// (n = 0: mated now) is -32766 + n, a draw 0, no value TB_NO_VALUE.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int TB_NO_VALUE = 32767;
constexpr int TB_NO_EP = 127;

using TB_INDEX_FN = uint32_t (*)(const int* first, const int* second, int ep, int invert);

// Sets of tables registered apart (each from its own directories) that the one kit reads: the
// main set of the tablebase probe, and the older edition's second kit.
enum : int { TB_SET_MAIN = 0, TB_SET_SECOND = 1, TB_SETS = 2 };

// Stream for the kit's own messages.
void tb_set_message_stream(FILE* stream);
// Sets the cache size in bytes for the next registration; non-zero on success.
int FTbSetCacheSize(void* buffer, unsigned long size);
// Registers the tables found in a list of directories (separated by ',' or ';').
// Returns the largest number of men of the registered tables, 0 when none.
int tb_register(const char* paths);
// The same for one set; the other set keeps its tables.
int tb_register_set(int set, const char* paths);
// Bytes the kit holds for decompression and indexes after the last registration.
int tb_compression_bytes();
// Table id for these counters: 0 none, negative when the table has the colours exchanged.
int tb_find_table(const int counts[10]);
// Non-zero when the table's file for that side to move is available.
int tb_registered(int id, int side);
// Index routine of a table for one side to move.
TB_INDEX_FN tb_index_fn(int id, int side);
// Score of the position with that index, TB_NO_VALUE when it has none.
int tb_probe(int id, int side, uint32_t index);
// tb_find_table, tb_registered and tb_probe in one set.
int tb_find_table_in(int set, const int counts[10]);
int tb_registered_in(int set, int id, int side);
int tb_probe_in(int set, int id, int side, uint32_t index);
