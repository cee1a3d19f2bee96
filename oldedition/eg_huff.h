// One endgame database file: its header and the Huffman block decoder.
#pragma once

#include <cstdint>
#include <cstdio>

// One open file.
struct Huff {
  FILE* file;
  int64_t file_bytes;
  int32_t nindex, nkeys, nspecial, blocksize;
  int32_t ntree, nztree;
  uint32_t* special;
  uint32_t* tree;
  uint32_t* ztree;
  uint64_t* index;      // absolute bit offset of each block's first bit
  uint64_t digit_weight[32];  // (nspecial + 1)^(nkeys - 1 - i), capped
  uint64_t leaf_limit;  // (nspecial + 1)^nkeys, capped: leaf values must lie below
  uint8_t* buffer;      // bytes of the stream being read
  int32_t buffer_size;
  uint8_t* cache;       // the last decoded block, when the block size allows
  int64_t cached_block; // -1 none
  int32_t cached_count; // symbols of it decoded
};

constexpr uint32_t HUFF_ERROR = 0xffffffff;  // huff_decode: no symbol (the file is bad there)
constexpr int32_t HUFF_CACHE_LIMIT = 4 << 20;  // larger blocks are decoded without the cache

// Opens eg_dir + name and reads the header; null when the file is missing or refused. A header
// shorter than its counts say ends the program with exit code 1.
Huff* huff_open(const char* name);
// Reads n big-endian words into out, adding add to each (exit code 1 when the file ends).
void unpackin(FILE* file, uint32_t* out, int32_t n, uint32_t add);
// Frees the arrays, closes the file, frees the record.
void huff_close(Huff* h);
// The symbol of position pos (low 8 bits), HUFF_ERROR when the file has none there.
uint32_t huff_decode(Huff* h, int64_t pos);
