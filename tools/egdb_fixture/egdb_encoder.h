// Encoder of endgame database files: header of big-endian words, Huffman trees over the
// leaves (nkeys symbols as digits) and over literal bytes, then the bit stream of the blocks.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace egdb_fixture {

// A table's entries: size positions, all 0 but the listed ones (ascending, each index once).
struct SparseTable {
  uint64_t size = 0;
  std::vector<std::pair<uint32_t, uint8_t>> entries;
};

struct EncodeOptions {
  int blocksize = 4096;       // positions per block
  int frequent = 0;           // most frequent non-zero values that join 0 as special values
  bool literal_only = false;  // no special values: every symbol a literal
  int nkeys = 0;              // symbols per leaf; 0: as many as fit below 2^23
};

// The table from dense values.
SparseTable sparse_from(const std::vector<uint8_t>& values);
// The whole file's bytes; empty with a reason in error when the options cannot encode it.
std::vector<uint8_t> encode_table(const SparseTable& table, const EncodeOptions& options, std::string& error);

}  // namespace egdb_fixture
