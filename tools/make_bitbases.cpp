// make_bitbases DIR: solves the pawn bitbases and writes kbk.bit and kbkb.bit into DIR.
#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "pawn_endgames.h"

namespace {

// Records are 8 bytes: squares 0-31 first, then 32-63, each half little-endian.
template <size_t N>
bool write_records(const std::string& path, const std::array<uint64_t, N>& records) {
  // The records go to a .part file that takes the final name only after each write and the close
  // have succeeded, so a failed write leaves a file already at path untouched.
  std::string partial = path + ".part";
  FILE* f = std::fopen(partial.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "make_bitbases: can't create %s: %s\n", partial.c_str(), std::strerror(errno));
    return false;
  }
  bool ok = true;
  for (uint64_t r : records) {
    unsigned char bytes[8];
    // Shifting fixes the byte order whatever the host's is: a record of 0x0102 becomes the bytes
    // 02 01 and six zeros.
    for (int b = 0; b < 8; b++) bytes[b] = static_cast<unsigned char>(r >> (8 * b));
    ok = ok && std::fwrite(bytes, 1, 8, f) == 8;
  }
  // The fclose stands first so that it runs even after a failed write. It also flushes the buffer,
  // so a full disk may show up only here.
  ok = (std::fclose(f) == 0) && ok;
  if (ok && std::rename(partial.c_str(), path.c_str()) == 0) return true;
  std::fprintf(stderr, "make_bitbases: can't write %s: %s\n", path.c_str(), std::strerror(errno));
  std::remove(partial.c_str());
  return false;
}

template <size_t N>
int won_count(const std::array<uint64_t, N>& records) {
  int n = 0;
  for (uint64_t r : records) n += std::popcount(r);
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || !*argv[1]) {
    std::fprintf(stderr, "usage: make_bitbases DIR\n");
    return 2;
  }
  std::string dir = argv[1];
  if (dir.back() != '/') dir += '/';

  bitbase::PawnBitbases tables = bitbase::solve_pawn_bitbases();
  // The first failure stops the chain: kbk.bit may already be in place when kbkb.bit fails.
  if (!write_records(dir + "kbk.bit", tables.kpk) || !write_records(dir + "kbkb.bit", tables.kpkp)) return 1;
  std::printf("make_bitbases: kbk.bit %d won, kbkb.bit %d won\n", won_count(tables.kpk), won_count(tables.kpkp));
  return 0;
}
