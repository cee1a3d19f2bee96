// libFuzzer target for the endgame database decoder. The input is read as the fields of a
// file whose header counts always match what follows (a header shorter than its counts ends
// the program by design, so it is not fuzzed), then a few positions are decoded.
//
// Build with clang (not part of the normal build):
//   cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DMIRKOL_FUZZ=ON
//   cmake --build build-fuzz --target egdb_fuzz
//   build-fuzz/bin/egdb_fuzz -max_total_time=60
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "base/log_streams.h"
#include "eg_huff.h"
#include "eg_state.h"

namespace {

class Fields {
 public:
  Fields(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint32_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint32_t word() { return byte() << 24 | byte() << 16 | byte() << 8 | byte(); }
  std::vector<uint8_t> rest() { return std::vector<uint8_t>(data_ + (at_ < size_ ? at_ : size_), data_ + size_); }

 private:
  const uint8_t* data_;
  size_t size_, at_ = 0;
};

void put(std::string& out, uint32_t w) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(char(w >> s));
}

// A tree entry: mostly leaves and pointers inside the tree, sometimes anything.
uint32_t tree_entry(Fields& f, uint32_t n) {
  uint32_t kind = f.byte() % 8;
  if (kind < 4) return 0x800000 | (f.word() % (kind == 0 ? 0x800000u : 64u));
  if (kind < 7) return n ? (f.byte() % n) & ~1u : 0;
  return f.word();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = "/tmp/egdb_fuzz_" + std::to_string(getpid()) + "/";
  static const bool made = std::filesystem::create_directories(dir) || true;
  (void)made;
  Fields f(data, size);
  std::string file;
  put(file, f.byte() % 34);  // nkeys, 0 and 33 refused
  uint32_t nspecial = f.byte() % 6;
  put(file, nspecial);
  for (uint32_t i = 0; i < nspecial; i++) put(file, f.word());
  uint32_t ntree = f.byte() % 20;
  put(file, ntree);
  for (uint32_t i = 0; i < ntree; i++) put(file, tree_entry(f, ntree));
  uint32_t nztree = f.byte() % 12;
  put(file, nztree);
  for (uint32_t i = 0; i < nztree; i++) put(file, tree_entry(f, nztree));
  uint32_t blocksize = f.byte() % 4 == 0 ? f.word() : 1 + f.word() % 3000;
  put(file, blocksize);
  uint32_t nindex = f.byte() % 8;
  put(file, nindex);
  for (uint32_t i = 0; i < nindex; i++) put(file, f.byte() % 4 == 0 ? f.word() : f.word() % 4096);
  std::vector<uint8_t> stream = f.rest();
  file.append(stream.begin(), stream.end());

  std::snprintf(eg_dir, sizeof eg_dir, "%s", dir.c_str());
  FILE* out = std::fopen((dir + "F.G").c_str(), "wb");
  if (!out) return 0;
  std::fwrite(file.data(), 1, file.size(), out);
  std::fclose(out);
  Huff* h = huff_open("F.G");
  if (!h) return 0;
  int64_t bs = h->blocksize;
  for (int64_t pos : {int64_t(0), int64_t(1), bs - 1, bs, bs + 7, 3 * bs + 2, int64_t(1) << 33, int64_t(-5)}) huff_decode(h, pos);
  for (int64_t pos = 0; pos < 64; pos++) huff_decode(h, pos * 37);
  huff_close(h);
  return 0;
}
